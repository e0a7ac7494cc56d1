#include "saver/SaverCommandLine.h"

namespace {

// The number a window handle was read with: leading blanks, a sign, digits up to the first
// other character. A negative number stands for a handle that names no window.
uint64_t readWindowNumber(const Text& token)
{
    const char* p = token.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > 0xFFFFFFFFu)
            value = 0x100000000u; // beyond every window id; kept from growing further
    }
    return negative && value != 0 ? UINT64_MAX : value;
}

char optionLetter(const Text& token)
{
    if (token.first() == '/' && token.length() >= 2)
        return token.at(1);
    if (token.first() == '-' && token.length() == 2)
        return token.at(1);
    return '\0';
}

} // namespace

SaverCommand readSaverCommandLine(const std::vector<Text>& tokens)
{
    SaverCommand command;
    for (size_t i = 0; i < tokens.size(); ++i) {
        switch (optionLetter(tokens[i])) {
        case 'c':
        case 'C':
            command.action = SaverCommand::Configure;
            return command;
        case 'p':
        case 'P':
            if (i + 1 >= tokens.size())
                return command;
            command.action = SaverCommand::Preview;
            command.previewParent = readWindowNumber(tokens[i + 1]);
            return command;
        case 's':
        case 'S':
            command.action = SaverCommand::Run;
            return command;
        default:
            break;
        }
    }
    return command;
}
