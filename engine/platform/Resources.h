#pragma once
// Resources by path: forward slashes, no extension, relative to the resource root ("Weapons/m1911").
// The root is the "assets" folder beside the installed program, or the one a setting names; the source
// tree's folder is the last resort for development builds. Missing resources read as absent; the caller
// applies its fallback and logs.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class Resources {
public:
    // Empty root: find it beside the program.
    explicit Resources(std::filesystem::path root = {});

    const std::filesystem::path& root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

    // Text of the data asset "<path>.json". Absent when missing or unreadable.
    std::optional<std::string> LoadText(std::string_view path, std::string_view extension = ".json") const;
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path, std::string_view extension) const;
    // File of a resource with the first extension that exists, or empty.
    std::filesystem::path Locate(std::string_view path, std::initializer_list<std::string_view> extensions) const;
    // Resource paths (without extension) of the files with that extension directly under a folder,
    // sorted by name.
    std::vector<std::string> List(std::string_view folder, std::string_view extension = ".json") const;

    // The resource root for this program, found from where its binary lies (so an installed or moved
    // program finds what was installed with it): "<exe dir>/assets", "<exe dir>/../share/velkaro/assets"
    // (installed), "<exe dir>/../assets" (the build tree's link to the assets). Without any of them an
    // error names the places looked in and "assets" under the working folder is used.
    static std::filesystem::path FindDefaultRoot();

private:
    std::filesystem::path FileFor(std::string_view path, std::string_view extension) const;
    std::filesystem::path root_;
};

} // namespace vk
