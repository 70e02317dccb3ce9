/*
 * Asks for bundles, plugins and functions that cannot be had, and checks that the exception tells
 * which one failed.
 */
#include <qxRuntime/Bundle.hpp>
#include <qxRuntime/RuntimeException.hpp>
#include <support/TempFolder.hpp>

#include <gmock/gmock.h>

namespace {

using runtime::Bundle;

auto failsWith(const std::string& text)
{
    return testing::ThrowsMessage<runtime::RuntimeException>(testing::HasSubstr(text));
}

TEST(Bundle, NamesWhatItCannotFind)
{
    const support::TempFolder folder;
    // This file exists, so the failure comes from its content and not from the search.
    folder.write("text.so", "not a library");
    EXPECT_THAT([&] { Bundle::load(folder / "absent.so"); }, failsWith("absent.so: No such file"));
    EXPECT_THAT([&] { Bundle::load(folder / "text.so"); }, failsWith("Cannot load the bundle"));

    // This bundle does load, so the failures below concern the names asked of it.
    const auto bundle = Bundle::load(Bundle::installationFolder().parent_path() / "libqxRuntime.so");
    EXPECT_THAT([&] { bundle->createPlugin("no::Plugin"); }, failsWith("no::Plugin"));
    EXPECT_THAT([&] { bundle->function<void()>("noFunction"); }, failsWith("noFunction"));
}

} // namespace
