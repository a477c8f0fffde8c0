// The output file of a SPED generator, written whole or not at all: the
// whole-file writer of the fiscal utilities (fis_util_whole_file.h); the
// file takes its name only when 9999 is in it.
//
//   SpedArquivo::TArquivoTemporario arquivo;
//   arquivo.Inicia(u"/tmp/efd.txt"_s);            // the blocks write to arquivo.Temporario()
//   arquivo.Conclui();                            // now "/tmp/efd.txt"
#pragma once

#include "fiscal/util/fis_util_whole_file.h"

namespace SpedArquivo {

using FisUtil::TArquivoTemporario;

} // namespace SpedArquivo
