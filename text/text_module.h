// Start and end of the text module: the program start creates it first and
// destroys it last.
#pragma once

class TextModule {
 public:
  TextModule();  // creates Dictionary and its page CommonPage
  TextModule(const TextModule&) = delete;
  TextModule& operator=(const TextModule&) = delete;
  ~TextModule();  // frees Dictionary with its pages and clears both globals
};
