/*
 * Checks the small value types the rest of the library builds on: boxes, regions of interest,
 * pixel types, the class-name mapping and number conversion. The tests share no state; most walk a
 * table of inputs and expected results, so a new case is usually one more row. Refused input
 * appears as an exception, as a zero code or as an empty optional, depending on the function under
 * test.
 */
#include "fixtures.hpp"

#include <suvo/Convert.hpp>
#include <suvo/isMapping.hpp>

#include <optional>

namespace suvo::test {
namespace {

using ValueTypes = SuvoTest;

TEST_F(ValueTypes, BoxVolumeIsExactOrRefused)
{
    // The volume must fit 32 bits: 65535 x 65537 is 4294967295, the largest that does. A zero
    // length makes the volume 0 even where the lengths before it already multiply to 2^32.
    const std::pair<Box, unsigned int> volumes[] = {
        {Box(), 0},
        {Box(2), 0},
        {boxOf({3, 4, 5}), 60},
        {boxOf({65535, 65537}), 4294967295},
        {boxOf({65536, 65536, 0}), 0},
    };
    for (const auto& [box, volume] : volumes)
        EXPECT_EQ(box.volume(), volume);
    EXPECT_THROW(boxOf({65536, 65536}).volume(), std::overflow_error);
    // The product is 2^64, which wraps to 0 in 64 bits too, so a check of the final product alone
    // would miss it.
    EXPECT_THROW(boxOf({1u << 31, 1u << 31, 4}).volume(), std::overflow_error);
}

TEST_F(ValueTypes, BoxesAreCopiedAndComparedByValue)
{
    // Each pair differs in dimension, size or start, so a box may equal only itself.
    const Box boxes[] = {Box(), boxOf({3, 4}), boxOf({3, 5}), boxOf({3, 4}, {0, -1}), boxOf({3, 4, 1})};
    for (const Box& first : boxes) {
        for (const Box& second : boxes) {
            EXPECT_EQ(first == second, &first == &second);
            Box copy = first;
            // Assigning a box of the same dimension must reuse the arrays; another dimension must
            // replace them.
            const int* const arrays = copy.m_start;
            copy = second;
            // Self-assignment must keep the value.
            copy = std::as_const(copy);
            EXPECT_TRUE(copy == second);
            EXPECT_EQ(copy.m_start == arrays, first.m_dimension == second.m_dimension);
            EXPECT_EQ(copy.m_size == nullptr, second.m_dimension == 0);
        }
    }
}

TEST_F(ValueTypes, RegionsPrintTheirBoundingBox)
{
    BoxRoi box;
    box.setBox(boxOf({3, 4}, {-1, 2}));
    EXPECT_EQ(tracesOf([&] { box.printSelf(std::cout); }),
              text("Region of interest de type 'box'Box : adress = ", &box.getBoundingBox(),
                   "\nDimension: 2\nStart: -1\nStart: 2\nSize: 3\nSize: 4\n"));

    MaskRoi mask;
    // Both calls write to this stream, so the exact text at the end also shows that the refused
    // call left nothing in it.
    std::ostringstream stream;
    EXPECT_THROW(mask.printSelf(stream), std::logic_error);
    const auto image = imageOf<unsigned char>({0, 1});
    mask.setMaskImage(image);
    EXPECT_EQ(tracesOf([&] { mask.printSelf(stream); }), tracesOf([&] { image->print(); }));
    EXPECT_EQ(stream.str(), text("Region of interest de type 'image mask'Box : adress = ",
                                 &image->getBufferedRegion(), "\nDimension: 1\nStart: 0\nSize: 2\n"));
}

TEST_F(ValueTypes, PixelTypesHaveASizeAndNames)
{
    const char* const unknown = "Unknow Type : ggetTypeIdName(const PixelType::Type &pixelType)";
    const std::tuple<int, std::size_t, const char*> types[] = {
        {0, 0, unknown}, {1, 1, "unsigned char"}, {2, 2, "short int"}, {3, 4, "float"}, {7, 0, unknown}};
    for (const auto& [value, size, name] : types) {
        const auto type = static_cast<PixelType::Type>(value);
        EXPECT_EQ(getSizeOf(type), size);
        EXPECT_EQ(getTypeIdName(type), name);
        EXPECT_EQ(qxTools::isMapping<unsigned char>(type), value == 1);
        EXPECT_EQ(qxTools::isMapping<short>(type), value == 2);
        EXPECT_EQ(qxTools::isMapping<float>(type), value == 3);
    }

    // Several spellings share code 2. Case matters: "Short" gives 0, as unknown names do.
    const std::pair<const char*, int> names[] = {{"unsigned char", 1}, {"short int", 2}, {"signed short", 2},
                                                 {"short", 2},         {"float", 3},     {"Short", 0},
                                                 {"int", 0},           {"", 0}};
    for (const auto& [name, value] : names)
        EXPECT_EQ(getPixelType(name), value) << name;
}

TEST_F(ValueTypes, RegionsMapToTheirClassNames)
{
    for (const std::string key : {"MaskRoi", "BoxRoi", "boxroi"}) {
        EXPECT_EQ(qxTools::isMapping<MaskRoi>(key), key == "MaskRoi");
        EXPECT_EQ(qxTools::isMapping<BoxRoi>(key), key == "BoxRoi");
    }
}

// Turns a refused conversion into an empty optional, so that refusals fit in the table; any other
// exception fails the test.
template <class T>
std::optional<T> converted(const char* number)
{
    try {
        return Convert<T>(number);
    } catch (const boost::bad_lexical_cast&) {
        return {};
    }
}

TEST_F(ValueTypes, ConvertReadsNumbersInRange)
{
    // Text is read as a number, not as a character: "7" gives 7, not the code of '7'. "-1" is
    // refused for unsigned char instead of wrapping to 255.
    const std::tuple<const char*, std::optional<unsigned char>, std::optional<char>> cases[] = {
        {"7", 7, 7},    {"127", 127, 127},  {"128", 128, {}}, {"255", 255, {}}, {"256", {}, {}},
        {"-1", {}, -1}, {"-128", {}, -128}, {"-129", {}, {}}, {"12a", {}, {}},  {"", {}, {}},
    };
    for (const auto& [number, asUnsigned, asChar] : cases) {
        EXPECT_EQ(converted<unsigned char>(number), asUnsigned) << number;
        EXPECT_EQ(converted<char>(number), asChar) << number;
    }
}

} // namespace
} // namespace suvo::test
