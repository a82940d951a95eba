// MD5 digests (RFC 1321) as 32 lowercase hexadecimal characters.
#pragma once

#include <string>
#include <string_view>

namespace md5 {

std::string DeTexto(std::string_view datos);
// Digest of a file's whole content; a file that cannot be read gives the
// digest of empty input. `ruta` is a file-system (UTF-8) path.
std::string DeFichero(const std::string& ruta);

}  // namespace md5
