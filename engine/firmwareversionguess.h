#pragma once

#include <QString>

// The version a firmware image's file name gives, for the version a player
// should come back with after the update ("ks210_2.3.1.bin" gives "2.3.1").
// Only a guess offered to the user, who confirms or corrects it.
class CFirmwareVersionGuess
{
public:
    // The last dotted number in the name (two to four parts, with a suffix
    // such as "-beta2"), or empty when the name holds none. A folder in the
    // path is not looked at.
    static QString FromFileName(const QString &path);
};
