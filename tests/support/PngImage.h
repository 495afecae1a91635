#pragma once
// The golden pictures of the program tests: 8-bit RGB PNG files whose rows carry no
// filter, one zlib stream over all of them. Pixels are 0xAARRGGBB with alpha 0xFF.

#include <cstdint>
#include <string>
#include <vector>

// Written to a temporary name and renamed; the alpha of the pixels is left out.
bool WriteImagePng(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);
// Reads that form only: false for another colour type or depth, an interlaced picture,
// a row with a filter, or a stream or chunk that does not hold the picture's bytes.
bool ReadImagePng(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint32_t>& argb);
// The same from the file's bytes.
bool DecodeImagePng(const std::string& bytes, uint32_t& width, uint32_t& height, std::vector<uint32_t>& argb);

// The bytes written to a temporary name and renamed over the file (both golden forms).
bool ReplaceFileBytes(const std::string& path, const std::string& bytes);
