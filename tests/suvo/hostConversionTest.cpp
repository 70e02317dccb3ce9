/*
 * Checks the conversion between the host's data::Image and ImageObject in both directions:
 * geometry, pixel type, and above all who releases the shared pixel buffer. ToSuvoImage lends the
 * host's buffer to the image, while FromSuvoImage points the host at the image's buffer and hands
 * over the duty to release it if the image side had it. The tests therefore compare buffer
 * addresses and management flags, and read pixels again after one side has gone. The last two
 * tests feed input that must be refused and check that the receiving side keeps its former state.
 */
#include "fixtures.hpp"

#include <suvo/hostConversion.hpp>
#include <suvo/restrictImageToRoi.hpp>

#include <cmath>

namespace suvo::test {
namespace {

using HostConversion = SuvoTest;

// A host image of 2 x 1 x 3 = 6 float pixels, all zero, that manages its buffer. The origin has
// fractions of both signs, so that a test can tell truncation from rounding down.
boost::shared_ptr<data::Image> hostImage()
{
    auto image = boost::make_shared<data::Image>();
    image->setDimension(3);
    image->setPixelType(qxTools::makeDynamicType<float>());
    image->setCRefSize({2, 1, 3});
    image->setCRefOrigin({1.7, -2.5, 0});
    image->setCRefSpacing({0.1, 1, 2});
    image->setBuffer(new char[6 * sizeof(float)]());
    return image;
}

TEST_F(HostConversion, ARoundTripSharesTheBufferAndLosesTheOriginsFraction)
{
    const auto host = hostImage();
    void* const buffer = host->getBuffer();
    auto image = imageOf<short>({1});
    ToSuvoImage(host, image.get());
    EXPECT_EQ(traces(), "img->getPixelType().string()float\n");
    EXPECT_EQ(image->getPointType(), PixelType::FLOAT);
    // The origin is cut towards zero: 1.7 gives 1 and -2.5 gives -2, where rounding down would
    // give -3.
    EXPECT_TRUE(image->getBufferedRegion() == boxOf({2, 1, 3}, {1, -2, 0}));
    // The fraction survives here, but only in float precision: this is 1.7f written as a double.
    EXPECT_EQ(image->getOrigin(0), 1.7000000476837158);
    ASSERT_EQ(image->getBuffer(), buffer);
    EXPECT_FALSE(image->getManageItsBuffer());

    // Index 5 is the last of the six pixels. Written through the image, it must show up in the
    // host's buffer below.
    static_cast<float*>(image->getBuffer())[5] = 8;
    FromSuvoImage(image.get(), host);
    // The image goes first, so the checks below read a buffer that has to outlive it.
    image.reset();
    EXPECT_EQ(host->getCRefOrigin(), (std::vector<double>{1, -2, 0}));
    EXPECT_EQ(host->getCRefSpacing(), (std::vector<double>{0.1f, 1, 2}));
    EXPECT_EQ(host->getCRefSize(), (std::vector<int>{2, 1, 3}));
    ASSERT_EQ(host->getBuffer(), buffer);
    EXPECT_TRUE(host->getManagesBuff());
    EXPECT_EQ(static_cast<float*>(buffer)[5], 8);
}

TEST_F(HostConversion, OnlyAnOwnerHandsOwnershipToTheHost)
{
    const auto image = imageOf<short>({4, 5});
    // This lives on the stack, so the host must not manage it when the conversion replaces it.
    short foreign = 0;
    const auto owner = boost::make_shared<data::Image>();
    owner->setManagesBuff(false);
    owner->setBuffer(&foreign);
    const auto borrower = hostImage();

    // The first pass moves ownership to `owner`, and the second finds an image that only borrows.
    // The last two hand each host the buffer it already has, which must neither release it nor
    // change who manages it.
    for (const auto& host : {owner, borrower, owner, borrower}) {
        FromSuvoImage(image.get(), host);
        EXPECT_EQ(host->getBuffer(), image->getBuffer());
        EXPECT_EQ(host->getManagesBuff(), host == owner);
        EXPECT_FALSE(image->getManageItsBuffer());
    }
    EXPECT_EQ(borrower->getDimension(), 1);
    EXPECT_EQ(pixelsOf<short>(*image), (std::vector<short>{4, 5}));
}

// An orphaned buffer is one the image doesn't manage although no one else will release it. The
// host has to take it over just like an owned one.
TEST_F(HostConversion, TheHostTakesEveryBufferThatNobodyElseReleases)
{
    using State = ImageObject::BufferState;
    const auto lender = imageOf<short>({1, 2});
    const auto otherHost = hostImage();
    const struct {
        const char* what;
        std::function<void(ImageObject&)> prepare;
        State state;
    } cases[] = {
        {"owned", [](auto& image) { image.Allocate(PixelType::SHORT, boxOf({2})); }, State::Owned},
        {"allocated after borrowing from a host",
         [&](auto& image) {
             ToSuvoImage(otherHost, &image);
             image.Allocate(PixelType::SHORT, boxOf({2}));
         },
         State::Orphaned},
        {"allocated while not managing",
         [](auto& image) {
             image.manageItsBuffer(false);
             image.Allocate(PixelType::SHORT, boxOf({2}));
         },
         State::Orphaned},
        {"imported while not managing",
         [](auto& image) {
             image.manageItsBuffer(false);
             image.import(imageOf<short>({1, 2, 3}).get(), nullptr);
         },
         State::Orphaned},
        {"borrowed from an image",
         [&](auto& image) {
             image.manageItsBuffer(false);
             image.reDefine(PixelType::SHORT, boxOf({2}), lender->getBuffer());
         },
         State::Borrowed},
        {"borrowed from a host", [&](auto& image) { ToSuvoImage(otherHost, &image); }, State::Borrowed},
    };
    for (const auto& [what, prepare, state] : cases) {
        SCOPED_TRACE(what);
        // Declared outside the inner block, so that the host outlives the image whose buffer it
        // takes.
        const auto host = hostImage();
        {
            const auto image = boost::make_shared<ImageObject>();
            prepare(*image);
            EXPECT_EQ(image->getBufferState(), state);
            FromSuvoImage(image.get(), host);
            EXPECT_EQ(host->getBuffer(), image->getBuffer());
            EXPECT_EQ(image->getBufferState(), State::Borrowed);
        }
        EXPECT_EQ(host->getManagesBuff(), state != State::Borrowed);
    }
    // The hosts are gone by now, and the lender's buffer must still be intact.
    EXPECT_EQ(pixelsOf<short>(*lender), (std::vector<short>{1, 2}));
}

TEST_F(HostConversion, AHostMaskOfCharMasksAnImage)
{
    const auto host = boost::make_shared<data::Image>();
    host->setDimension(1);
    host->setPixelType(qxTools::makeDynamicType<char>());
    host->setCRefSize({3});
    host->setCRefOrigin({0});
    host->setCRefSpacing({1});
    host->setBuffer(new char[3]{0, 1, 0});
    const auto mask = boost::make_shared<ImageObject>();
    ToSuvoImage(host, mask.get());
    // Char has no pixel type of its own here, yet the mask still works below: only the middle
    // pixel, where it holds 1, is kept.
    EXPECT_EQ(mask->getPointType(), PixelType::UNKNOWN);

    const auto image = imageOf<short>({4, 5, 6});
    restrictImageToRoi(image, mask);
    EXPECT_EQ(pixelsOf<short>(*image), (std::vector<short>{0, 5, 0}));
}

TEST_F(HostConversion, PixelTypesTakeTheOtherSidesName)
{
    const std::pair<const char*, PixelType::Type> types[] = {{"unsigned char", PixelType::UCHAR},
                                                             {"signed short", PixelType::SHORT},
                                                             {"unsigned short", PixelType::UNKNOWN}};
    for (const auto& [name, type] : types) {
        const auto host = hostImage();
        host->setPixelType(qxTools::DynamicType(name));
        ImageObject image;
        ToSuvoImage(host, &image);
        EXPECT_EQ(image.getPointType(), type);
        // An unknown type can't go back, since FromSuvoImage throws on it.
        if (type != PixelType::UNKNOWN) {
            const auto other = hostImage();
            FromSuvoImage(&image, other);
            EXPECT_EQ(other->getPixelType().string(), name);
        }
    }
}

TEST_F(HostConversion, WhatTheHostCannotHoldChangesNeitherImage)
{
    // The size 1u << 31 is 2147483648, one more than an int holds. The zero beside it keeps the
    // pixel count at 0, so that nothing large is allocated.
    const std::pair<PixelType::Type, Box> cases[] = {
        {PixelType::UNKNOWN, boxOf({2})},
        {PixelType::SHORT, boxOf({1u << 31, 0})},
        {PixelType::SHORT, boxOf(std::vector<unsigned int>(256, 1))},
    };
    const auto host = hostImage();
    const void* const buffer = host->getBuffer();
    for (const auto& [type, region] : cases) {
        ImageObject image;
        image.Allocate(type, region);
        EXPECT_THROW(FromSuvoImage(&image, host), std::invalid_argument);
        EXPECT_TRUE(image.getManageItsBuffer());
        EXPECT_EQ(host->getDimension(), 3);
        EXPECT_EQ(host->getCRefSize(), (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(host->getBuffer(), buffer);
    }
}

TEST_F(HostConversion, ABrokenHostGeometryChangesNothing)
{
    const std::function<void(data::Image&)> damages[] = {
        [](auto& host) {
            // Two sizes for three dimensions.
            host.setCRefSize({2, 1});
        },
        [](auto& host) { host.setCRefOrigin({}); },
        [](auto& host) { host.setCRefSpacing({1}); },
        [](auto& host) {
            host.setCRefSize({1, -1, 1});
        },
        [](auto& host) {
            // The product is 2^32, which would wrap to 0 in 32 bits.
            host.setCRefSize({65536, 65536, 1});
        },
        [](auto& host) {
            // 3e9 is beyond the range of a 32-bit int.
            host.setCRefOrigin({0, 3e9, 0});
        },
        [](auto& host) {
            host.setCRefOrigin({0, std::nan(""), 0});
        },
    };
    const auto image = imageOf<short>({4, 5});
    for (const auto& damage : damages) {
        const auto host = hostImage();
        damage(*host);
        // `damage` refers into the array, so the difference of the addresses is the index of the
        // failing case.
        EXPECT_THROW(ToSuvoImage(host, image.get()), std::exception) << &damage - damages;
        EXPECT_EQ(pixelsOf<short>(*image), (std::vector<short>{4, 5}));
        EXPECT_TRUE(image->getManageItsBuffer());
    }
    EXPECT_THROW(ToSuvoImage({}, image.get()), std::invalid_argument);
    EXPECT_THROW(FromSuvoImage(nullptr, hostImage()), std::invalid_argument);
}

} // namespace
} // namespace suvo::test
