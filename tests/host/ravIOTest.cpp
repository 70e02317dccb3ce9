/*
 * Writes images as compressed INR files and reads them back, and checks that files at odds with
 * their header, damaged files and failed writes end in an exception that names the path and the
 * cause. The fixture keeps one path and one target image for the whole of a test, so a read meets
 * what the previous one left in the target.
 */
#include <ravIO/ImageReader.hpp>
#include <ravIO/ImageWriter.hpp>
#include <support/FullDisk.hpp>
#include <support/TempFolder.hpp>
#include <support/hostPatients.hpp>

#include <gmock/gmock.h>
#include <zlib.h>

namespace {

using namespace support;
using testing::ElementsAre;
using testing::HasSubstr;

// Pads the lines with line breaks to 252 bytes, and the 4 of the end mark bring the header to 256.
// The same resize would cut longer lines, so they have to fit.
std::string inrHeader(const std::string& lines)
{
    std::string text = "#INRIMAGE-4#{\n" + lines;
    text.resize(252, '\n');
    return text + "##}\n";
}

struct Inr : testing::Test {
    void write(const boost::shared_ptr<data::Image>& image) const
    {
        imageIO<ravIO::ImageWriter>(image, path).write();
    }
    void read() const { imageIO<ravIO::ImageReader>(target, path).read(); }

    auto failsWith(const std::string& cause) const
    {
        return testing::ThrowsMessage<qxTools::Failed>(testing::AllOf(HasSubstr(path), HasSubstr(cause)));
    }

    // The 4096 bytes are enough for the images compared here: at most 60 doubles, or 480 bytes,
    // after a header of 256.
    std::string uncompressed() const
    {
        const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
        std::string bytes(4096, 0);
        bytes.resize(gzread(file.get(), bytes.data(), bytes.size()));
        // gzread also passes uncompressed files through, so this makes sure that the file really
        // is compressed.
        EXPECT_FALSE(gzdirect(file.get()));
        return bytes;
    }

    // Members are initialised in the order of declaration, and path is built from folder and file,
    // so it has to stay below them.
    TempFolder folder;
    std::string file = "a/b/image.inr.gz";
    std::string path = folder / file;
    boost::shared_ptr<data::Image> target = boost::make_shared<data::Image>();
};

TEST_F(Inr, HasThePublicFormAndReadsBack)
{
    const std::pair<const char*, std::string> types[] = {
        {"char", "signed fixed\nPIXSIZE=8 bits\nSCALE=2**0"},
        {"unsigned char", "unsigned fixed\nPIXSIZE=8 bits\nSCALE=2**0"},
        {"signed short", "signed fixed\nPIXSIZE=16 bits\nSCALE=2**0"},
        {"unsigned short", "unsigned fixed\nPIXSIZE=16 bits\nSCALE=2**0"},
        {"signed int", "signed fixed\nPIXSIZE=32 bits\nSCALE=2**0"},
        {"unsigned int", "unsigned fixed\nPIXSIZE=32 bits\nSCALE=2**0"},
        {"float", "float\nPIXSIZE=32 bits"},
        {"double", "float\nPIXSIZE=64 bits"},
    };
    for (const auto& [type, lines] : types) {
        SCOPED_TRACE(type);
        const auto image = noiseImage({5, 4, 3}, type);
        image->setCRefSpacing({0.7, 0.123456789012, 2});
        write(image);
        EXPECT_EQ(uncompressed(), inrHeader("XDIM=5\nYDIM=4\nZDIM=3\nVDIM=1\nTYPE=" + lines +
                                            "\nCPU=decm\nVX=0.7\nVY=0.123456789012\nVZ=2\n") +
                                      pixelsOf(*image));
        // From the second type on, the target still holds the previous image, so the reader has to
        // replace its type and pixels.
        read();
        EXPECT_EQ(target->getPixelType().string(), type);
        EXPECT_THAT(target->getCRefSize(), ElementsAre(5, 4, 3));
        EXPECT_EQ(target->getCRefSpacing(), image->getCRefSpacing());
        EXPECT_EQ(pixelsOf(*target), pixelsOf(*image));
    }
}

TEST_F(Inr, RefusesAFileThatBeliesItsHeader)
{
    // Two by two voxels of 2 bytes make the 8 that follow by default. The extra line comes after
    // the others, so a key given twice, such as XDIM, tests the later value.
    const auto withLine = [](const std::string& line, std::size_t voxelBytes = 8) {
        return inrHeader("XDIM=2\nYDIM=2\nTYPE=signed fixed\nPIXSIZE=16 bits\n" + line + "\n") +
               std::string(voxelBytes, 'v');
    };
    // 4294967298 is 2 to the power of 32, plus 2, and would pass for 2 if cut to 32 bits. Two
    // sizes of -2 have the product 4, so looking at the product alone would not reveal them.
    const std::pair<std::string, const char*> cases[] = {
        {withLine("", 7), "truncated"},
        {withLine("", 9), "more data"},
        {withLine("ZDIM=2000000000"), "too short"},
        {withLine("XDIM=2147483647\nYDIM=2147483647\nZDIM=2147483647"), "overflow"},
        {withLine("XDIM=4294967298"), "XDIM=4294967298"},
        {withLine("XDIM=-2\nYDIM=-2"), "not positive"},
        {withLine("VX=1,5"), "VX=1,5"},
        {withLine("VDIM=3"), "VDIM=3"},
        {withLine("CPU=sun"), "CPU=sun"},
        {withLine("PIXSIZE=12 bits"), "12 bits"},
        {"#INRIMAGE-4#{\n" + std::string(100000, '\n'), "no end"},
        {std::string(300, 'x'), "not an INR image"},
    };
    for (const auto& [bytes, cause] : cases) {
        folder.write(file, bytes);
        EXPECT_THAT([&] { read(); }, failsWith(cause));
    }
    // None of the refused files may leave pixels in the target.
    EXPECT_EQ(target->getBuffer(), nullptr);

    folder.write(file, withLine("# a comment"));
    read();
    EXPECT_EQ(pixelsOf(*target), "vvvvvvvv");
}

TEST_F(Inr, NoticesEveryTruncationAndAFlippedBit)
{
    // The larger one ends on a block of the decompressor, which then stops short of the checksum.
    for (const std::vector<int>& size : {std::vector{5, 4, 3}, {128, 2047}}) {
        write(noiseImage(size));
        std::string whole = folder.read(file);
        // Tries every cut up to 16 bytes, which covers the 8-byte gzip trailer, then takes growing
        // steps up to 400.
        for (std::size_t cut = 1; cut <= std::min<std::size_t>(whole.size(), 400); cut += 1 + cut / 16) {
            folder.write(file, whole.substr(0, whole.size() - cut));
            EXPECT_THAT([&] { read(); }, failsWith("truncated")) << cut << " of " << whole.size();
        }
        // A gzip file ends with 4 bytes of checksum and 4 of length, so this flips a bit of the
        // checksum and leaves the compressed data as it was.
        whole[whole.size() - 6] ^= 1;
        folder.write(file, whole);
        EXPECT_THAT([&] { read(); }, failsWith("corrupt"));
    }
}

TEST_F(Inr, AFailedWriteLeavesTheFormerFileAndNothingElse)
{
    write(noiseImage());
    // The failed writes below have to leave this listing unchanged, with no partial file added.
    const auto before = folder.files();

    // The small one fails only when the file is closed.
    for (const int side : {10, 100}) {
        const auto image = noiseImage({side, side, side});
        // Lives for one round of the loop, so the flaws further down are tried without the limit.
        const FullDisk full(1000);
        EXPECT_THAT([&] { write(image); }, failsWith("File too large"));
    }
    const std::pair<std::function<void(data::Image&)>, const char*> flaws[] = {
        {[](data::Image& image) { image.setBuffer(nullptr); }, "no pixels"},
        {[](data::Image& image) { image.setPixelType({}); }, "no pixel type"},
        {[](data::Image& image) {
             image.setCRefSize({2, 2});
         },
         "dimension"},
        {[](data::Image& image) {
             image.setCRefSize({2, -2, 2, 1});
         },
         "not positive"},
        {[](data::Image& image) {
             image.setCRefSize({2, 2, 1, 2});
         },
         "three axes"},
    };
    // Each flaw goes into a fresh image, so that one cannot hide another.
    for (const auto& [spoil, cause] : flaws) {
        const auto image = noiseImage({2, 2, 2, 1});
        spoil(*image);
        EXPECT_THAT([&] { write(image); }, failsWith(cause));
    }
    EXPECT_EQ(folder.files(), before);
}

} // namespace
