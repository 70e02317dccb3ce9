/*
 * Pins the small helpers behind the dialogs: how text bytes are decoded, what box a thrown error
 * gives, that the directory chooser opens, and that a toolkit assertion counts as a test failure.
 */
#include <ioKro/ServiceFixture.hpp>
#include <ioKro/detail/decodeText.hpp>
#include <ioKro/detail/warnOnFailure.hpp>

#include <gtest/gtest-spi.h>
#include <wx/dirdlg.h>

namespace {

using GuiSteps = ServiceFixture;

TEST_F(GuiSteps, TextIsDecodedLocallyThenAsLatin1)
{
    // The lone bytes E9 and E0 are not valid UTF-8, so the third text reaches "déjà" only through
    // the Latin-1 fallback.
    const std::pair<const char*, const char*> texts[] = {
        {"", ""}, {"Zoé Жук", "Zoé Жук"}, {"d\xE9j\xE0", "déjà"}};
    for (const auto& [bytes, shown] : texts)
        EXPECT_EQ(ioKro::detail::decodeText(bytes).utf8_string(), shown);
}

TEST_F(GuiSteps, AnErrorOfUnknownTypeShowsTheBarePrefix)
{
    ioKro::detail::warnOnFailure("Prefix : ", "Title", [] { throw 1; });
    EXPECT_THAT(boxes.take(), testing::ElementsAre(warning("Title", "Prefix : ")));
}

TEST_F(GuiSteps, TheToolkitsChooserOpensUnlessReplaced)
{
    // Returning an id from Enter ends the dialog before it is displayed, so no user is needed; its
    // message must be copied here first.
    struct Canceller : wxModalDialogHook {
        int Enter(wxDialog* dialog) override
        {
            message = dynamic_cast<wxDirDialog&>(*dialog).GetMessage();
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        wxString message;
    } user;
    user.Register();
    ioKro::KroPatientWriterService().configureWithIHM();
    EXPECT_EQ(user.message, "Choose a directory");
}

TEST_F(GuiSteps, AToolkitAssertionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxArrayString().RemoveAt(0), "wxWidgets assertion");
}

} // namespace
