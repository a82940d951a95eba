// Safe extraction of the archives the game receives: stage packages found in
// "Mapas" (catalogue and loader), stage downloads and update packages. They
// come from other players and over plain HTTP, so one extractor with the same
// checks serves every use:
//  - names use "/" or "\"; an archive holding any entry with an absolute or
//    drive path, a ":", an empty, "." or ".." component, a control character
//    or a component that is not a safe name is refused as a whole;
//  - entries whose stored Unix mode is a link, a device, a pipe or a socket
//    are refused (nothing but plain files and folders is ever created);
//  - only entries under the top folder `raiz` (compared without regard to
//    case) are written; the others are skipped;
//  - folders are created one by one and never followed when they are links;
//    files are created new (O_EXCL | O_NOFOLLOW) with mode 0644;
//  - over the limits of TLimitesZip (entries, total bytes, unpacked : packed
//    ratio, also while the data are read) the archive is refused;
//  - an earlier copy of `raiz` inside `carpetaBase` is removed once the
//    archive has passed these checks (a refused archive leaves it alone), and
//    on any later failure what was written is removed again.
#pragma once

#include <string>

#include "engine/VRXMapa.h"

// Extracts the `raiz` folder of `archivo` (file-system paths) into
// `carpetaBase`, which must exist. `raiz` is a Windows-1252 name. True when
// the archive was accepted (it may hold nothing under `raiz`).
bool ExtraerZip(const std::string& archivo, const std::string& carpetaBase, const std::string& raiz,
                const TLimitesZip& limites = TLimitesZip(), std::string* error = nullptr);
