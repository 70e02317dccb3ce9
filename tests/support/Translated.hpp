#pragma once

#include <support/TempFolder.hpp>

#include <gtest/gtest.h>
#include <wx/translation.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace support {

/// While it lives, the toolkit translates these texts.
class Translated {
public:
    explicit Translated(const std::map<std::string, std::string>& texts)
    {
        // A catalogue in the .mo format: a header, the (length, offset) tables of sources and of
        // translations, then the texts.
        const auto count = static_cast<std::uint32_t>(texts.size());
        std::vector<std::uint32_t> words = {0x950412de, 0, count, 28, 28 + 8 * count, 0, 0};
        std::string strings;
        for (const bool isSource : {true, false})
            for (const auto& [source, translation] : texts) {
                const std::string& text = isSource ? source : translation;
                words.push_back(text.size());
                words.push_back(28 + 16 * count + strings.size());
                strings += text + '\0';
            }
        m_folder.write("fr/kro.mo",
                       std::string(reinterpret_cast<char*>(words.data()), 4 * words.size()) + strings);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(m_folder / "");
        wxTranslations::Set(new wxTranslations);
        wxTranslations::Get()->SetLanguage("fr");
        EXPECT_TRUE(wxTranslations::Get()->AddCatalog("kro"));
    }
    ~Translated() { wxTranslations::Set(nullptr); }

private:
    support::TempFolder m_folder;
};

} // namespace support
