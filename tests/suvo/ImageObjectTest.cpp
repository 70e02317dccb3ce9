/*
 * Exercises ImageObject and the masking of its pixels by restrictImageToRoi(), using real buffers
 * and the text written to the trace. The dump tests attach a Shelf to an image: image.dump() hands
 * the content over to it, and a later access through the image leads back into Shelf::restore().
 * The other tests pin down how sizes are computed, who frees a buffer and when import() allocates
 * a new one. Text expectations depend on order, because traces() returns what was written since
 * its last call.
 */
#include "fixtures.hpp"

#include <suvo/DataObjectFactory.hpp>
#include <suvo/detail/pixelCount.hpp>
#include <suvo/restrictImageToRoi.hpp>

namespace suvo::test {
namespace {

using Image = SuvoTest;
using Masking = SuvoTest;
using Shorts = std::vector<short>;

static_assert(!std::is_copy_constructible_v<ImageObject> && !std::is_copy_assignable_v<ImageObject>);

/// Moves an image of shorts out of its buffer, and reports it dumped until it is wholly back.
struct Shelf : IImageIO {
    using IImageIO::IImageIO;

    void dump() override
    {
        // Everything to be kept must be read before initialize() empties the image. Only the
        // spacing of axis 0 is saved; the test that compares values after a restore uses a
        // one-dimensional image.
        pixels = pixelsOf<short>(*m_image);
        region = m_image->getBufferedRegion();
        spacing = m_image->getSpacing(0);
        m_image->initialize();
        dumped = true;
    }

    void restore() override
    {
        // Throwing before the image is touched leaves dumped true, which is how a test can tell
        // that the restore failed.
        if (lost)
            throw std::runtime_error("the dump is lost");
        // The image receives the new array and the Shelf keeps no pointer to it. Its content is
        // indeterminate until the copy below fills it.
        m_image->restore(PixelType::SHORT, region, new char[pixels.size() * sizeof(short)]);
        // getBuffer() is called here while isDumped() still answers true, although the same call
        // from outside triggers a restore. The image must therefore not start a second restore
        // from within this one, or the two would recurse.
        std::copy(pixels.begin(), pixels.end(), static_cast<short*>(m_image->getBuffer()));
        m_image->setSpacing(0, spacing);
        dumped = false;
    }

    bool isDumped() override { return dumped; }

    Shorts pixels;
    Box region;
    double spacing = 0;
    bool dumped = false;
    bool lost = false;
};

// Attaches a new Shelf and dumps the image at once. The Shelf points back to the image, while the
// returned shared pointer lets a test read the Shelf's fields even after the image is destroyed.
boost::shared_ptr<Shelf> shelve(ImageObject& image)
{
    const auto shelf = boost::make_shared<Shelf>(&image);
    image.setImageIO(shelf);
    image.dump();
    return shelf;
}

TEST_F(Image, IsTheOnlyTypeOfTheFactory)
{
    const std::unique_ptr<DataObject> image(DataObjectFactory::createInstance("ImageObject"));
    EXPECT_EQ(image->m_dataObjectName, "ImageObject");
    EXPECT_TRUE(DataObjectFactory::isValidDataObectType("ImageObject"));
    EXPECT_EQ(DataObjectFactory::createInstance("BoxRoi"), nullptr);
    EXPECT_FALSE(DataObjectFactory::isValidDataObectType("BoxRoi"));
    EXPECT_EQ(traces(), "DataObjectFactory::createInstance Unkown DataObjectType\n"
                        "DataObjectFactory::isValidDataObectType Unkown DataObjectType\n");
}

TEST_F(Image, PrintsItsStateWithoutRestoring)
{
    ImageObject image;
    const std::string head = "DataObjectName : ImageObject\n\n  Generator = 0\n";
    // A new image has dimension 0, so the call is refused with a message and the image stays
    // printable.
    image.AllocateInformationBuffers();
    EXPECT_EQ(traces(), "in ImageObject::AllocateInformationBuffers : m_dimension not correctly set\n");
    image.print();
    EXPECT_EQ(traces(), head + "Dimension : 0\nNo data yet\n");

    image.Allocate(PixelType::SHORT, boxOf({3, 4}));
    image.setSpacing(1, 0.5);
    image.setOrigin(0, -2);
    // The region's text is captured first and pasted into the expectation. tracesOf() removes it
    // from the trace, otherwise it would show up twice in the next traces().
    const std::string box = tracesOf([&] { image.getBufferedRegion().print(); });
    image.print();
    EXPECT_EQ(traces(), text(head, "Dimension : 2\nPixel Type : short int\nSpacing : \nv0 = 1 v1 = 0.5 \n",
                             "Origin : \no0 = -2 o1 = 0 \nBuffered Region : \n", box, "Nb points : 12\n",
                             "Data pointer adress : ", image.getBuffer(), "\nData Buffer Dumped = 0\n\n"));

    const auto shelf = shelve(image);
    image.print();
    EXPECT_EQ(traces(), head + "Image is dumped \n");
    EXPECT_TRUE(shelf->dumped);
}

TEST_F(Image, ComesBackFromADumpWhenItIsUsed)
{
    // Each entry reads the image in one way and returns whether the value is the one from before
    // the dump. The accessor has to bring the content back by itself, since nothing else in the
    // loop does so before the check.
    const std::function<bool(ImageObject&)> uses[] = {
        [](ImageObject& image) { return image.getDimension() == 1; },
        [](ImageObject& image) { return image.getPointType() == PixelType::SHORT; },
        [](ImageObject& image) { return image.getPixelNumber() == 3; },
        [](ImageObject& image) { return image.getBufferedRegion() == boxOf({3}); },
        [](ImageObject& image) { return image.getBuffer() != nullptr; },
        [](ImageObject& image) { return image.getSpacing()[0] == 0.25; },
        [](ImageObject& image) { return image.getSpacing(0) == 0.25; },
        [](ImageObject& image) { return image.getOrigin()[0] == 0; },
        [](ImageObject& image) {
            // Importing from a dumped image must restore the source first, as there is no buffer
            // to copy until then.
            ImageObject copy;
            copy.import(&image, nullptr);
            return pixelsOf<short>(copy) == Shorts{4, 5, 6};
        },
    };
    const auto image = imageOf<short>({4, 5, 6});
    image->setSpacing(0, 0.25);
    for (const auto& use : uses) {
        const auto shelf = shelve(*image);
        // The image is already dumped, so this second call must not reach Shelf::dump(), which
        // would replace the saved pixels with those of an emptied image.
        image->dump();
        // The member is read directly because getBuffer() would restore the image and hide the
        // null.
        ASSERT_EQ(image->m_buffer, nullptr);
        // The pointer difference is the index of the accessor in uses, shown when the check fails.
        EXPECT_TRUE(use(*image)) << &use - uses;
        EXPECT_FALSE(shelf->dumped) << &use - uses;
        EXPECT_EQ(pixelsOf<short>(*image), (Shorts{4, 5, 6}));
    }
}

// When restore() works, the destructor leaves dumped false. When it throws, the destructor has to
// swallow the exception, as one that escapes would terminate the program, and dumped stays true.
TEST_F(Image, IsRestoredBeforeItsDestructionIfItCanBe)
{
    for (const bool lost : {false, true}) {
        auto image = imageOf<short>({1});
        const auto shelf = shelve(*image);
        shelf->lost = lost;
        image.reset();
        EXPECT_EQ(shelf->dumped, lost);
    }
}

TEST_F(Image, RefusesWhatWouldLeaveItsBuffers)
{
    const auto image = imageOf<short>({1, 2});
    // 65536 * 65537 is 4295032832, or 2^32 + 65536. A 32-bit product would wrap to 65536 and give
    // a buffer far too small for the region.
    const Box huge = boxOf({65536, 65537});
    EXPECT_THROW(image->Allocate(PixelType::FLOAT, huge), std::overflow_error);
    EXPECT_THROW(image->reDefine(PixelType::FLOAT, huge, nullptr), std::overflow_error);
    EXPECT_THROW(image->restore(PixelType::FLOAT, huge, nullptr), std::overflow_error);
    EXPECT_THROW(image->getSpacing(1), std::out_of_range);
    EXPECT_THROW(image->setOrigin(1, 0), std::out_of_range);
    EXPECT_THROW(image->import(nullptr, nullptr), std::invalid_argument);
    EXPECT_THROW(image->setImageIO({}), std::invalid_argument);
    const auto released = imageOf<short>({3, 4});
    released->ReleaseDataBuffer();
    EXPECT_THROW(image->import(released.get(), nullptr), std::invalid_argument);
    // The refused calls must throw before they change anything: type, size and pixels are still
    // those of the start.
    EXPECT_EQ(pixelsOf<short>(*image), (Shorts{1, 2}));

    image->ReleaseInformationBuffers();
    EXPECT_THROW(image->getOrigin(0), std::out_of_range);
    // The dimension is forced to 2 while the information buffers are gone, so the image claims
    // axes for which it holds no values.
    image->m_dimension = 2;
    EXPECT_THROW(image->AllocateDataBuffer(), std::out_of_range);
}

TEST_F(Image, ByteCountsGoBeyond32Bits)
{
    // Four bytes for each of 2^30 + 1 floats make 2^32 + 4; cut to 32 bits, the result would be 4.
    EXPECT_EQ(detail::byteCount(PixelType::FLOAT, (1u << 30) + 1), (1ull << 32) + 4);
}

TEST_F(Image, ReleasesOnlyWhatItOwnsAndNoLongerUses)
{
    const auto image = imageOf<short>({1, 2, 3, 4});
    // The image gets its own buffer back under a new shape, so it must not free the old buffer
    // first.
    image->reDefine(PixelType::SHORT, boxOf({2, 2}), image->getBuffer());
    EXPECT_EQ(pixelsOf<short>(*image), (Shorts{1, 2, 3, 4}));

    short first[] = {5, 6};
    short second[] = {7, 8};
    image->reDefine(PixelType::SHORT, boxOf({2}), first);
    // Both arrays live on the stack and must never be deleted. Ownership has to be switched off
    // before second replaces first, and ReleaseDataBuffer() then leaves the pointer as it is.
    image->manageItsBuffer(false);
    image->reDefine(PixelType::SHORT, boxOf({2}), second);
    image->ReleaseDataBuffer();
    EXPECT_EQ(image->getBuffer(), second);

    image->Allocate(PixelType::SHORT, boxOf({2}));
    EXPECT_FALSE(image->getManageItsBuffer());
    // Allocate() does not turn ownership back on. Without this line the buffer it made would have
    // no owner to free it.
    image->manageItsBuffer(true);
}

TEST_F(Image, ImportCopiesDeeplyAndReusesABufferThatFits)
{
    const auto generator = sum("G");
    const auto source = imageOf<short>({1, 2, 3, 4});
    source->reDefine(PixelType::SHORT, boxOf({2, 2}, {5, -5}), source->getBuffer());
    source->setSpacing(1, 0.5);
    source->setOrigin(1, 9);
    const auto emptied = imageOf<short>({0, 0, 0, 0});
    emptied->ReleaseDataBuffer();

    // The flag tells whether the existing buffer is kept. The source holds four shorts: the first
    // target matches, the others have one short, four single bytes and no buffer.
    const std::pair<boost::shared_ptr<ImageObject>, bool> targets[] = {
        {imageOf<short>({0, 0, 0, 0}), true},
        {imageOf<short>({0}), false},
        {imageOf<unsigned char>({0, 0, 0, 0}), false},
        {emptied, false}};
    for (const auto& [target, reused] : targets) {
        const void* const before = target->getBuffer();
        target->import(source.get(), generator.get());
        // Importing an image into itself must change nothing, not even the generator: the null
        // passed here is ignored, as the last check of the loop shows.
        target->import(target.get(), nullptr);
        EXPECT_EQ(target->getBuffer() == before, reused);
        EXPECT_NE(target->getBuffer(), source->getBuffer());
        EXPECT_EQ(pixelsOf<short>(*target), (Shorts{1, 2, 3, 4}));
        EXPECT_TRUE(target->getBufferedRegion() == source->getBufferedRegion());
        EXPECT_EQ(target->getSpacing(1), 0.5);
        EXPECT_EQ(target->getOrigin(1), 9);
        EXPECT_EQ(target->getGenerator(), generator.get());
    }
}

// Grows an image from 1 to 50 pixels and masks it at each length, so that a loop working in blocks
// also meets images shorter than a block and leftover pixels at the end.
template <class T>
void expectMaskingOfEveryLength()
{
    std::vector<T> pixels;
    std::vector<T> expected;
    std::vector<unsigned char> mask;
    for (int i = 1; i <= 50; ++i) {
        // Values run from 201 to 250: they fit an unsigned char and are never 0, so a cleared
        // pixel cannot be mistaken for a kept one.
        pixels.push_back(static_cast<T>(200 + i));
        // Every third mask byte is 0 and the others run from 255 down to 206. For i = 1 the mask
        // is 255 and 201 is kept; for i = 3 it is 0 and 203 becomes 0.
        mask.push_back(i % 3 == 0 ? 0 : 256 - i);
        expected.push_back(i % 3 == 0 ? 0 : pixels.back());
        const auto image = imageOf(pixels);
        restrictImageToRoi(image, imageOf(mask));
        ASSERT_EQ(pixelsOf<T>(*image), expected);
    }
}

TEST_F(Masking, ClearsThePixelsWhoseMaskIsZero)
{
    expectMaskingOfEveryLength<unsigned char>();
    expectMaskingOfEveryLength<short>();
    expectMaskingOfEveryLength<float>();
}

TEST_F(Masking, NeedsAKnownTypeAndOneMaskBytePerPixel)
{
    const auto image = imageOf<short>({1, 2});
    const auto released = imageOf<unsigned char>({0, 0});
    released->ReleaseDataBuffer();
    // Without a pixel type, a buffer that the image made has no bytes.
    const auto untyped = boost::make_shared<ImageObject>();
    untyped->Allocate(PixelType::UNKNOWN, boxOf({2}));
    // In order: too few bytes, wrong pixel type, no buffer, no type, and a null pointer. The masks
    // with values hold zeros, so a mask applied before its check would show in the pixels.
    for (const auto& mask : {imageOf<unsigned char>({0}), imageOf<short>({0, 0}), released, untyped, {}})
        EXPECT_THROW(restrictImageToRoi(image, mask), std::invalid_argument);
    EXPECT_EQ(pixelsOf<short>(*image), (Shorts{1, 2}));

    // A mask longer than the image is accepted and its third byte is not used.
    restrictImageToRoi(image, imageOf<unsigned char>({0, 1, 0}));
    EXPECT_EQ(pixelsOf<short>(*image), (Shorts{0, 2}));

    // The image's own type is looked at before the mask: a mask of shorts would otherwise throw,
    // yet here only a message is written.
    restrictImageToRoi(boost::make_shared<ImageObject>(), image);
    EXPECT_EQ(traces(), "ERROR restrictImageToRoi :  UNSUPPORTED PIXEL TYPE !!!");
}

} // namespace
} // namespace suvo::test
