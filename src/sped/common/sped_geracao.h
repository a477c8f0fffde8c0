// What both SPED generators do with their file and their block writers: a
// setting passed on to the file and every block, the blocks started on the
// output's temporary file (sped_arquivo.h), a block's lines appended, the
// file taking its name, the end of a generation, and the tally rows of
// block 9. Each generator keeps its own checks, records and block order.
//
//   SpedGeracao::TArquivoBlocos saida(fTXT);
//   saida.SetBlocos({fBloco_0.get(), fBloco_C.get(), fBloco_9.get()});
//   saida.Ajusta(&TFisTXTClass::SetDelimitador, u"|"_s);   // the file and every block
//   saida.Inicia(u"/tmp/efd.txt"_s);                       // all write to "/tmp/efd.txt.tmp"
//   SpedGeracao::Grava(*fBloco_0);                         // its lines appended, marked written
//   saida.Conclui();                                       // now "/tmp/efd.txt"
//   saida.Termina();                                       // blocks unwritten, a temporary left removed
//   SpedGeracao::Linha(*fBloco_9->Registro9900(), u"C100", 3);   // a tally row when above 0
//   SpedGeracao::LinhasFinais(*fBloco_9->Registro9900());        // 9900, 9990, 9999
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/common/sped_arquivo.h"
#include "sped/common/sped_bloco_9.h"

#include <QString>
#include <QStringView>

#include <initializer_list>
#include <vector>

namespace SpedGeracao {

class TArquivoBlocos {
public:
    explicit TArquivoBlocos(TFisTXTClass &txt) : fTXT(txt) {}

    // The block writers of the file, in file order.
    void SetBlocos(std::initializer_list<FisSped::TFisSPED *> blocos) { fBlocos = blocos; }
    void SetBlocos(std::vector<FisSped::TFisSPED *> blocos) { fBlocos = std::move(blocos); }

    // A setting of the file, passed on to every block.
    template <class Arg, class V>
    void Ajusta(void (TFisTXTClass::*set)(Arg), const V &value)
    {
        (fTXT.*set)(value);
        for (FisSped::TFisSPED *bloco : fBlocos)
            (bloco->*set)(value);
    }
    // A call on every block, in file order.
    template <class F>
    void ParaCadaBloco(F &&f) const
    {
        for (FisSped::TFisSPED *bloco : fBlocos)
            f(*bloco);
    }

    // Starts the file of that name: the file and every block write to its
    // temporary, every block unwritten and empty.
    void Inicia(const QString &nomeFinal);
    // The temporary takes the file's name (TArquivoTemporario::Conclui).
    void Conclui() { fArquivo.Conclui(); }
    // Every block unwritten, the file's lines dropped, the temporary of an
    // unfinished file removed.
    void Termina();

private:
    TFisTXTClass &fTXT;
    std::vector<FisSped::TFisSPED *> fBlocos;
    SpedArquivo::TArquivoTemporario fArquivo;
};

// Appends the block's lines to the file and marks it written (or still open).
void Grava(FisSped::TFisSPED &bloco, bool gravado = true);
// A tally row of block 9 when the count is above 0.
void Linha(SpedBloco9::TRegistro9900List &linhas, QStringView code, int count);
// The last tally rows, before 9900 is written: 9900 counts its own lines,
// the rows so far and the two after it (9990 and 9999), then one each.
void LinhasFinais(SpedBloco9::TRegistro9900List &linhas);

} // namespace SpedGeracao
