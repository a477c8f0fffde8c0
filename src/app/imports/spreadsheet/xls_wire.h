// What the ".xls" reading process (vnFiscorXls) hands back on its standard
// output: its cells as data, one frame each, then the end; or the FreeXL
// code of a workbook it could not open. Little-endian; no Qt, so that the
// process links FreeXL and the C library alone.
//
//   'C' line:u32 column:u16 type:u8 length:u32 bytes   a cell (from 0; type below)
//   'E' code:i32                                        FreeXL refused the workbook
//   'F'                                                 the end of the cells
//
// A cell's bytes: UTF-8 text (kTexto), an 8-byte IEEE double (kReal) or a
// 4-byte signed integer (kInteiro). The process ends with kSaidaLida after
// 'F', kSaidaRecusada after 'E'; any other end is a fault.
#pragma once

#include <cstdint>

namespace XlsWire {

inline constexpr char kCelula = 'C';
inline constexpr char kErro = 'E';
inline constexpr char kFim = 'F';

enum TTipo : std::uint8_t { kTexto = 1, kReal = 2, kInteiro = 3 };

inline constexpr int kSaidaLida = 0;
inline constexpr int kSaidaRecusada = 10;   // apart from the sanitizers' 1

// Bytes of a cell frame before its bytes.
inline constexpr int kCabecalhoCelula = 1 + 4 + 2 + 1 + 4;

} // namespace XlsWire
