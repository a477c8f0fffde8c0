// The chain of the blocks and the generation of a SPED file.
#include "sped/common/sped_gerador.h"

#include "fiscal/core/text_trim.h"
#include "sped/common/sped_record_table.h"
#include "fiscal/util/fis_util_date.h"

#include <QFileInfo>

namespace SpedGeracao {

TGerador::TGerador(bool checaHoje) : fChecaHoje(checaHoje) { fTXT.SetLinhasBuffer(1000); }

void TGerador::SetCadeia(std::vector<TElo> elos)
{
    fElos = std::move(elos);
    std::vector<FisSped::TFisSPED *> blocos;
    for (const TElo &elo : fElos)
        blocos.push_back(elo.Bloco);
    fSaida.SetBlocos(std::move(blocos));
}

// --- Settings ---

void TGerador::SetArquivo(const QString &value)
{
    if (value == fArquivo)
        return;
    const QFileInfo info(value);
    fArquivo = info.fileName();
    if (value.contains(u'/'))
        SetPath(info.path());
}

void TGerador::SetDT_INI(TDateTime value)
{
    fDT_INI = value;
    fSaida.ParaCadaBloco([&](FisSped::TFisSPED &bloco) { bloco.SetDT_INI(value); });
    Periodo0000(true, value);
}

void TGerador::SetDT_FIN(TDateTime value)
{
    fDT_FIN = value;
    fSaida.ParaCadaBloco([&](FisSped::TFisSPED &bloco) { bloco.SetDT_FIN(value); });
    Periodo0000(false, value);
}

// --- The generation ---

void TGerador::IniciaGeracao()
{
    if (fInicializado)
        return;
    if (fDT_INI.IsZero())
        Falha(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (fDT_FIN.IsZero())
        Falha(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (Trim(fArquivo).isEmpty() || Trim(fPath).isEmpty())
        Falha(QStringLiteral("Caminho ou nome do arquivo não informado!"));
    // Each year has its layout version (0000's COD_VER): one file cannot hold two.
    const auto ano = [](TDateTime d) {
        int y, m, dia;
        DecodeDate(d, y, m, dia);
        return y;
    };
    if (fDT_INI <= fDT_FIN && ano(fDT_INI) != ano(fDT_FIN))
        Falha(QStringLiteral("O período de %1 a %2 abrange dois leiautes: gere um arquivo para cada ano")
                  .arg(FisUtil::FormatDateBr(fDT_INI), FisUtil::FormatDateBr(fDT_FIN)));
    fSaida.Inicia(fPath + fArquivo);
    Checagens();
    for (const TElo &elo : fElos) {
        elo.QtdLin() = 0;
        if (elo.Prepara)
            elo.Prepara();
    }
    fInicializado = true;
}

// Reported through OnError; the generation goes on.
void TGerador::Checagens()
{
    int y, m, d;
    DecodeDate(fDT_INI, y, m, d);
    fTXT.Check(d == 1, QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês "
                                      "informado!"));
    fTXT.Check(fDT_INI <= fDT_FIN, QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"));
    if (fChecaHoje) {
        const TDateTime hoje = Date();
        fTXT.Check(fDT_FIN <= hoje, QStringLiteral("CHECAGEM INICIAL: A data final \"%1\" não pode ser superior a "
                                                   "data atual \"%2\"!")
                                        .arg(FisUtil::FormatDateBr(fDT_FIN), FisUtil::FormatDateBr(hoje)));
    }
    DecodeDate(fDT_FIN, y, m, d);
    fTXT.Check(d == DaysInAMonth(y, m), QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último "
                                                       "dia do mês informado!"));
}

void TGerador::SaveFileTXT()
{
    try {
        IniciaGeracao();
    } catch (...) {
        Termina();
        throw;
    }
    // A block that raises is taken back (Escreve) and the generation stays
    // open with every record, the blocks before it in the file.
    for (int i = 0; i < int(fElos.size()); ++i)
        if (!fElos[i].SoComDados || fElos[i].ComDados())
            Escreve(i);
    Termina();
}

// Clears every record and ends the generation, every block unwritten (so
// that writing without IniciaGeracao raises); a temporary file left by a
// generation that did not reach 9999 goes too.
void TGerador::Termina()
{
    LimpaRegistros();
    fSaida.Termina();
    fInicializado = false;
}

void TGerador::LimpaRegistros()
{
    fSaida.ParaCadaBloco([](FisSped::TFisSPED &bloco) { bloco.LimpaRegistros(); });
    AposLimpar();
}

void TGerador::Escreve(int indice, bool fecha)
{
    const TElo &elo = fElos[indice];
    if (elo.Bloco->Gravado() || (elo.Presente && !elo.Presente()))
        return;
    if (elo.Anterior < 0) {
        if (!fInicializado)
            Falha(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    } else if (!fElos[elo.Anterior].Bloco->Gravado()) {
        Escreve(elo.Anterior);
    }
    switch (elo.Vez ? elo.Vez() : TVez::Escreve) {
    case TVez::Salta:
        return;
    case TVez::SoMarca:
        Grava(*elo.Bloco);
        return;
    case TVez::Escreve:
        break;
    }
    // The step as one piece: one that raises leaves nothing of itself, its
    // tally rows included, and its records as they were.
    const int linhas = Linhas9900().Count();
    SpedRecords::AsOnePiece(*elo.Bloco, elo.QtdLin(), [&] {
        SpedRecords::WhenTakenBack(*elo.Bloco, [this, linhas] {
            SpedBloco9::TRegistro9900List &rows = Linhas9900();
            while (rows.Count() > linhas)
                rows.Delete(rows.Count() - 1);
        });
        elo.Abre();
        if (!elo.LinhasAoFechar)
            LinhasDoBloco(elo);
        if (!elo.EmEtapas || !elo.ComDados())
            fecha = true;
        if (fecha) {
            if (elo.LinhasAoFechar)
                LinhasDoBloco(elo);
            if (!elo.Codigo.isEmpty())
                Linha(elo.Codigo + QStringLiteral("990"), 1);
            if (elo.Fecha)
                elo.Fecha();
        }
    });
    Grava(*elo.Bloco, fecha);
    // 9999 is in the file: it takes its name, replacing an earlier one.
    if (indice == int(fElos.size()) - 1)
        fSaida.Conclui();
}

void TGerador::LinhasDoBloco(const TElo &elo)
{
    if (elo.Codigo.isEmpty())
        return;
    Linha(elo.Codigo + QStringLiteral("001"), 1);
    if (elo.Linhas && elo.ComDados())
        elo.Linhas();
}

int TGerador::TotalLinhas() const
{
    int total = 0;
    for (const TElo &elo : fElos)
        if (!elo.Presente || elo.Presente())
            total += elo.QtdLin();
    return total;
}

} // namespace SpedGeracao
