#pragma once

// Program texts (Windows-1252) to and from Qt strings.

#include "foundation/Encoding.h"
#include "foundation/Text.h"
#include "platform/Cp1252.h"

#include <QString>

inline QString toQString(const Text& text)
{
    QString s;
    s.reserve(text.length());
    for (int i = 0; i < text.length(); ++i)
        s.append(QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(text.at(i))))));
    return s;
}

// Characters the code page lacks become '?'.
inline Text fromQString(const QString& s)
{
    return utf8ToCp1252(s.toStdString());
}
