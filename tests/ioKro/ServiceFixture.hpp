#pragma once

#include <ioKro/DirectoryChooser.hpp>
#include <ioKro/KroPatientWriterService.hpp>
#include <support/MessageBoxes.hpp>
#include <support/TempFolder.hpp>
#include <support/hostPatients.hpp>

#include <gmock/gmock.h>
#include <wx/utils.h>

/// A working directory with two resource files, an empty patient folder, and a user who answers every
/// dialog. A test fails when it leaves the busy cursor on, or a message box that it did not take.
class ServiceFixture : public testing::Test {
protected:
    struct Question {
        wxString message;
        wxString initialFolder;
        long style;
        const wxWindow* parent;
    };

    ServiceFixture()
    {
        home.write(resources + "one.txt", "first resource");
        home.write(resources + "two.txt", "second resource");
        boost::filesystem::current_path(home.path());
    }

    ~ServiceFixture() override
    {
        EXPECT_FALSE(wxIsBusy());
        boost::filesystem::current_path(m_formerDirectory);
    }

    /// Lets the service ask for its folder; an empty answer cancels.
    template <class Service>
    static Question choose(Service& service, const boost::filesystem::path& answer)
    {
        Question asked{};
        ioKro::ioKro_setDirectoryChooser([&](const auto&... question) {
            asked = {question...};
            return wxString::FromUTF8(answer.string());
        });
        service.configureWithIHM();
        ioKro::ioKro_setDirectoryChooser({});
        return asked;
    }

    void save(const boost::shared_ptr<data::Patient>& patient) const
    {
        ioKro::KroPatientWriterService().savePatientDB(folder.path(), patient);
    }

    static testing::Matcher<support::MessageBox> warning(const std::string& caption,
                                                         const testing::Matcher<std::string>& text)
    {
        using support::MessageBox;
        return AllOf(testing::Field(&MessageBox::caption, caption), Field(&MessageBox::text, text),
                     testing::Field(&MessageBox::style, wxOK | wxICON_EXCLAMATION));
    }

    /// The box of a service that caught an error.
    static testing::Matcher<support::MessageBox> failure(const std::string& prefix, const std::string& cause)
    {
        return warning("Warning", AllOf(testing::StartsWith(prefix), testing::HasSubstr(cause)));
    }

    const std::string resources = "Bundles/io_0-0/kroRc/";
    const std::string imageFile = "0/0/patientImage.inr.gz";
    support::TempFolder home;
    support::TempFolder folder;
    support::MessageBoxes boxes;

private:
    boost::filesystem::path m_formerDirectory = boost::filesystem::current_path();
};
