/*
 * Keeps the converted words and an array of pointers into them.
 */
#include "platform/process/ArgumentVector.h"

#include "foundation/Encoding.h"

ArgumentVector::ArgumentVector(const std::string& programPath, const std::vector<Text>& arguments)
{
    words_.reserve(arguments.size() + 1);
    for (const Text& a : arguments)
        words_.push_back(cp1252ToUtf8(a.c_str()));
    if (words_.empty())
        words_.push_back(programPath);
    // Taken after the last word is added, since moving a short string also moves its characters.
    for (std::string& w : words_)
        pointers_.push_back(w.data());
    pointers_.push_back(nullptr);
}
