// varnosk.exe as it is shipped: a 64-bit GUI program that needs no DLL of its own, with
// its icon, its manifest and every picture and dialog template inside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "platform/Image.h"
#include "platform/PngImage.h"

namespace {

namespace fs = std::filesystem;

// The program's file mapped as an image (resources and headers, no code run).
class ProgramFile : public testing::Test {
protected:
    // Looks beside the running test executable, not in the current directory. A failed assertion
    // here makes gtest skip the test body, so the tests can use m_base unchecked.
    void SetUp() override {
        wchar_t self[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
        const fs::path program = fs::path(std::wstring(self, n)).parent_path() / "varnosk.exe";
        // This flag lays the sections out at their virtual addresses, so an address from the
        // headers is simply added to the base: 0x2000 is found at m_base + 0x2000.
        m_module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(m_module, nullptr) << program;
        // The flag's mapping marks its base address in the low bits.
        m_base = reinterpret_cast<const std::uint8_t*>(reinterpret_cast<std::uintptr_t>(m_module) &
                                                       ~std::uintptr_t{3});
    }
    // gtest calls this even after SetUp has failed, when the handle is still null.
    void TearDown() override {
        if (m_module != nullptr) FreeLibrary(m_module);
    }

    // The 64-bit layout is assumed before it is checked. FileHeader sits at the same offset in
    // 32-bit files, so the Machine check holds either way, but DataDirectory does not.
    const IMAGE_NT_HEADERS64& Headers() const {
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(m_base);
        return *reinterpret_cast<const IMAGE_NT_HEADERS64*>(m_base + dos->e_lfanew);
    }
    // The span points into the mapping and is valid only until TearDown. A resource that isn't
    // there gives an empty span.
    std::span<const std::uint8_t> Resource(const wchar_t* type, unsigned id) const {
        HRSRC found = FindResourceW(m_module, MAKEINTRESOURCEW(id), type);
        if (found == nullptr) return {};
        const void* bytes = LockResource(LoadResource(m_module, found));
        return {static_cast<const std::uint8_t*>(bytes), SizeofResource(m_module, found)};
    }
    std::unique_ptr<platform::Image> Picture(const wchar_t* type, unsigned id) const {
        const auto bytes = Resource(type, id);
        return bytes.empty() ? nullptr : platform::DecodePng(bytes);
    }

    // Kept with its low bits set, as the resource calls and FreeLibrary need the handle exactly as
    // it was returned; reads of the headers go through m_base.
    HMODULE m_module = nullptr;
    const std::uint8_t* m_base = nullptr;
};

TEST_F(ProgramFile, IsA64BitGuiProgramThatImportsOnlyTheSystemsDlls) {
    const IMAGE_NT_HEADERS64& nt = Headers();
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(nt.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

    // Lower case, to match the names as they are folded in the loop below.
    const std::set<std::string> system = {
        "bcrypt.dll", "gdi32.dll",  "kernel32.dll", "msimg32.dll", "msvcrt.dll", "normaliz.dll",
        "ole32.dll",  "oleacc.dll", "oleaut32.dll", "shell32.dll", "user32.dll", "winhttp.dll"};
    const IMAGE_DATA_DIRECTORY& imports =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // With a zero address the loop would read the DOS header as import descriptors.
    ASSERT_NE(imports.VirtualAddress, 0u);
    int count = 0;
    // The table carries no count; a zeroed descriptor ends it.
    for (const auto* d =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(m_base + imports.VirtualAddress);
         d->Name != 0; ++d, ++count) {
        std::string name = reinterpret_cast<const char*>(m_base + d->Name);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_TRUE(system.contains(name)) << name << " is not a system DLL";
    }
    // An empty table would otherwise pass without a single name being compared.
    EXPECT_GT(count, 0);
}

TEST_F(ProgramFile, CarriesItsIconAndAManifestForPerMonitorDpiAndCommonControls6) {
    // The icon group: its images' widths, 0 standing for 256.
    const auto group = Resource(RT_GROUP_ICON, 1);
    ASSERT_GE(group.size(), 6u);
    // The group is a 6-byte header, with the image count little-endian in bytes 4 and 5, followed
    // by 14-byte entries that begin with the width. The second entry's width is thus at 6 + 14 =
    // 20, and five entries need 76 bytes.
    const unsigned images = group[4] | (group[5] << 8);
    // A set, so images of one width at several colour depths count once.
    std::set<unsigned> widths;
    for (unsigned i = 0; i < images && 6 + 14 * (i + 1) <= group.size(); ++i)
        widths.insert(group[6 + 14 * i] == 0 ? 256 : group[6 + 14 * i]);
    EXPECT_EQ(widths, (std::set<unsigned>{16, 32, 48, 64, 256}));

    const auto manifest = Resource(RT_MANIFEST, 1);
    const std::string text(manifest.begin(), manifest.end());
    EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
}

TEST_F(ProgramFile, CarriesEveryPictureAtTwiceTheResolutionAndTheDialogTemplates) {
    for (const unsigned id : {155u, 160u, 162u, 175u, 176u, 182u}) {
        const auto single = Picture(L"PNG", id);
        const auto doubled = Picture(L"PNG2X", id);
        // Fatal, because both pointers are dereferenced next.
        ASSERT_TRUE(single && doubled) << id;
        EXPECT_EQ(doubled->PixelWidth(), 2 * single->PixelWidth()) << id;
        EXPECT_EQ(doubled->PixelHeight(), 2 * single->PixelHeight()) << id;
    }
    for (const unsigned id : {177u, 181u}) {
        const auto bitmap = Resource(L"BMPFILE", id);
        // Must come before the two bytes are indexed.
        ASSERT_GE(bitmap.size(), 2u) << id;
        EXPECT_EQ(bitmap[0], 'B');
        EXPECT_EQ(bitmap[1], 'M');
        EXPECT_FALSE(Resource(L"BMPFILE2X", id).empty()) << id;
    }
    const auto icon = Picture(L"ICONPNG", 128);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->PixelWidth(), 64);
    for (const unsigned id : {102u, 132u, 172u, 180u})
        EXPECT_FALSE(Resource(L"DLGJSON", id).empty()) << id;
}

}  // namespace
