// Shared by the fuzz targets: a data folder of the process' own for the readers that take a file, and a quiet log.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace fuzz {

// Created once, pointed at by DataFolder(); the log stays off stderr, which would drown the fuzzer's own lines.
inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    engine::SetDataFolderOverride(pattern);
    engine::log::SetStderr(false);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(engine::DataFolder(), error);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// Replaces the folder's content with one file holding the input.
inline std::filesystem::path PutFile(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = Folder();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) std::filesystem::remove_all(entry, error);
  const std::filesystem::path file = folder / name;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken property: said on stderr, then abort, which the fuzzer reports with the input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}
inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

}  // namespace fuzz
