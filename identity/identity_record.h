// The pack identity as the setup program carries it: the resource
// PACKIDENTITY (RCDATA, neutral language) that packmaker writes from a
// pack's description and the program start reads. A fixed, versioned text
// format, read strictly: anything but exactly this is refused.
//
//   ZPKIDENTITY 1\n
//   Number=<1 to 2147483647, plain decimal>\n
//   Title=<the Latin name: a file name, see CheckPackTitle>\n
//   TitleCyr=<the Cyrillic name in Windows-1251>\n
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr char kIdentityResourceName[] = "PACKIDENTITY";

struct IdentityRecord {
  int32_t number = 0;
  std::string title;      // printable ASCII
  std::string title_cyr;  // Windows-1251
};

// The record's bytes; the values must pass the checks below.
std::string FormatIdentityRecord(const IdentityRecord& record);

// Reads the bytes into *record; returns what is wrong, null when nothing
// (plain texts: the setup program carries this).
const char* ParseIdentityRecord(const char* data, size_t size, IdentityRecord* record);

// The rules alone, without words: what the setup program checks. Each
// agrees with the check of the same field below.
bool ReadPackNumber(const std::string& digits, int32_t* number);
bool IsPackTitle(const std::string& title);
bool IsPackTitleCyr(const std::string& title_cyr);

// Each returns what is wrong with the value, empty when it is good: what
// packmaker tells an author.
// Number: digits only, no leading zero, 1 to 2147483647.
std::string CheckPackNumber(const std::string& digits, int32_t* number);
// Title: it names the pack file on the player's machine.
std::string CheckPackTitle(const std::string& title);
// TitleCyr: Windows-1251 bytes, no control characters, not empty.
std::string CheckPackTitleCyr(const std::string& title_cyr);

// What an allowed Title is, in the words the checks use.
extern const char kTitleAllowed[];
constexpr int32_t kLargestPackNumber = 2147483647;
constexpr size_t kLongestTitle = 64;
