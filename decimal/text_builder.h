// Appends characters to a fixed buffer and drops any beyond its capacity,
// so that no layout can write past the end of the text.
#pragma once

struct TextBuilder {
  char* chars;
  int capacity;
  int length;

  void put(char c) {
    if (length < capacity) chars[length++] = c;
  }
};
