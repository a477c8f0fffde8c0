// The frame both SPED generators stand on: the settings of the file (folder,
// name, period, the text settings passed on to every block), the block chain
// as an ordered table of links with their gates, and the generation written
// once: IniciaGeracao, SaveFileTXT, CancelaGeracao. A generator derives from
// it, gives its chain and its exception, and keeps its own tally rows.
//
//   class TMeuSped : public SpedGeracao::TGerador {
//       TMeuSped() : TGerador(false) {
//           SetCadeia({SpedGeracao::Elo(b0, -1, u"0"_s, &TBloco_0::Registro0001, imComDados,
//                                       &TBloco_0::WriteRegistro0001, &TBloco_0::WriteRegistro0990,
//                                       [this] { Linha(u"0100", b0.Registro0100Count); }),
//                      SpedGeracao::Bloco9(*this, b9, 0)});
//       }
//       void WriteBloco_9() { Escreve(1); }   // block 0 first (it precedes), then 9; the file takes its name
//   };
//   sped.SetArquivo(u"/tmp/efd.txt"_s);       // Path "/tmp/"
//   sped.SaveFileTXT();                       // "|0001|0|", ..., "|9999|8|"; then every record cleared
#pragma once

#include "fiscal/core/date_time.h"
#include "fiscal/txtfile/fis_sped.h"
#include "fiscal/txtfile/fis_txt_class.h"
#include "sped/common/sped_bloco_9.h"
#include "sped/common/sped_geracao.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace SpedGeracao {

// What a block does when its turn comes, after the blocks before it.
enum class TVez {
    Escreve, // its opener, its records and its closer
    SoMarca, // nothing in the file, the block marked written (a date gate)
    Salta,   // nothing in the file, the block left unwritten
};

// One link of the chain: a block writer and how it is written.
struct TElo {
    FisSped::TFisSPED *Bloco = nullptr;
    std::function<int &()> QtdLin{};        // its closer's line count
    int Anterior = -1;                      // the link written (closed) first when not yet written; -1: the head
    QString Codigo{};                       // its letter: the tally rows "<X>001" and "<X>990"; empty: none
    bool EmEtapas = false;                  // may stay open between calls (FechaBloco)
    bool LinhasAoFechar = false;            // its opener's and records' rows are added at closing
    bool SoComDados = false;                // SaveFileTXT writes it only when its opener has data
    std::function<bool()> Presente{};       // false: a call does nothing and its lines are not counted
    std::function<TVez()> Vez{};            // empty: TVez::Escreve
    std::function<bool()> ComDados{};       // its opener has data
    std::function<void()> Abre{};           // writes the opener and its records
    std::function<void()> Linhas{};         // the tally rows of its records, when the opener has data
    std::function<void()> Fecha{};          // writes the closer; may be empty
    std::function<void()> Prepara{};        // more to reset when a generation starts; may be empty
};

class TGerador {
public:
    TGerador(const TGerador &) = delete;
    TGerador &operator=(const TGerador &) = delete;

    // The output folder as stored; each generator sets it by its own rule.
    const QString &Path() const { return fPath; }
    virtual void SetPath(const QString &value) = 0;
    // The file's name; a value with a folder also sets Path.
    const QString &Arquivo() const { return fArquivo; }
    void SetArquivo(const QString &value);
    int LinhasBuffer() const { return fTXT.LinhasBuffer(); }
    void SetLinhasBuffer(int value) { fTXT.SetLinhasBuffer(value); }
    const QString &Delimitador() const { return fTXT.Delimitador(); }
    bool ReplaceDelimitador() const { return fTXT.ReplaceDelimitador(); }
    void SetReplaceDelimitador(bool value) { fSaida.Ajusta(&TFisTXTClass::SetReplaceDelimitador, value); }
    bool TrimString() const { return fTXT.TrimString(); }
    void SetTrimString(bool value) { fSaida.Ajusta(&TFisTXTClass::SetTrimString, value); }
    const QString &CurMascara() const { return fTXT.CurMascara(); }
    const TErrorEvent &OnError() const { return fTXT.OnError(); }
    void SetOnError(TErrorEvent handler) { fSaida.Ajusta(&TFisTXTClass::SetOnError, std::move(handler)); }
    // The period: stored here, in every block and in block 0's 0000.
    TDateTime DT_INI() const { return fDT_INI; }
    void SetDT_INI(TDateTime value);
    TDateTime DT_FIN() const { return fDT_FIN; }
    void SetDT_FIN(TDateTime value);
    // The internal writer's lines: always empty, the blocks buffer their own.
    const QStringList &Conteudo() const { return fTXT.Conteudo(); }

    // Starts a generation (nothing while one runs): raises for a missing
    // date, file name or folder and for a period of two years (two layouts:
    // "O período de 01/12/2019 a 31/01/2020 abrange dois leiautes: gere um
    // arquivo para cada ano"), starts the file's temporary afresh,
    // reports the CHECAGEM INICIAL rules through OnError, every count at 0.
    void IniciaGeracao();
    // The whole file, then every record cleared. A missing setting raises
    // with every record cleared; a block that raises is taken back, the
    // generation left open with every record as it was: mended, SaveFileTXT
    // again finishes the file as a clean run would (or CancelaGeracao).
    void SaveFileTXT();
    // Clears every record and ends the generation; the temporary file is removed.
    void CancelaGeracao() { Termina(); }

    // The lines of the file: every present link's closer count.
    int TotalLinhas() const;

protected:
    // checaHoje: IniciaGeracao also reports a final date later than today.
    explicit TGerador(bool checaHoje);
    virtual ~TGerador() = default;

    // The chain, in file order; the last link is block 9.
    void SetCadeia(std::vector<TElo> elos);
    // Writes a link (after the links before it that are not yet written) as
    // one piece: one that raises leaves nothing of itself, to be mended and
    // written again; a link in steps stays open without `fecha` while its
    // opener has data. After the last link the file takes its name.
    void Escreve(int elo, bool fecha = true);
    // Settings stored in the file and every block, as given.
    void GuardaPath(const QString &value) { fPath = value; }
    void GuardaDelimitador(const QString &value) { fSaida.Ajusta(&TFisTXTClass::SetDelimitador, value); }
    void GuardaCurMascara(const QString &value) { fSaida.Ajusta(&TFisTXTClass::SetCurMascara, value); }
    // Every block's LimpaRegistros, then AposLimpar.
    void LimpaRegistros();

    // Raises the generator's exception with the message.
    [[noreturn]] virtual void Falha(const QString &mensagem) const = 0;
    // Block 0's 0000 takes the period (inicial: DT_INI, else DT_FIN).
    virtual void Periodo0000(bool inicial, TDateTime value) = 0;
    // What the generator does after the blocks are cleared.
    virtual void AposLimpar() {}
    // The tally rows of block 9.
    virtual SpedBloco9::TRegistro9900List &Linhas9900() = 0;
    // A tally row when the count is above 0.
    void Linha(QStringView code, int count) { SpedGeracao::Linha(Linhas9900(), code, count); }

    TFisTXTClass fTXT;

private:
    void Termina();
    void Checagens();
    // The opener's row and, with data, its records' rows.
    void LinhasDoBloco(const TElo &elo);

    TArquivoBlocos fSaida{fTXT}; // the file and the blocks, in file order
    std::vector<TElo> fElos;
    bool fChecaHoje;
    bool fInicializado = false;
    QString fPath;
    QString fArquivo;
    TDateTime fDT_INI;
    TDateTime fDT_FIN;
};

// A link over a block writer with `int &QtdLin()`: its letter, its opener
// record (`abertura`, with data when IND_MOV is `comDados`), the writer's
// opener and closer steps and its records' tally rows, written after the
// link `anterior`; gates are set on the result.
template <class TBloco, class TAbertura, class TIndMov>
TElo Elo(TBloco &bloco, int anterior, QString codigo, TAbertura *(TBloco::*abertura)() const, TIndMov comDados,
         void (TBloco::*abre)(), void (TBloco::*fecha)(), std::function<void()> linhas)
{
    return {.Bloco = &bloco,
            .QtdLin = [&bloco]() -> int & { return bloco.QtdLin(); },
            .Anterior = anterior,
            .Codigo = std::move(codigo),
            .ComDados = [&bloco, abertura, comDados] { return (bloco.*abertura)()->IND_MOV == comDados; },
            .Abre = [&bloco, abre] { (bloco.*abre)(); },
            .Linhas = std::move(linhas),
            .Fecha = [&bloco, fecha] { (bloco.*fecha)(); }};
}

// The link of block `letra` of a generator that holds its writer as
// `fBloco_<letra>` (with `imComDados` in scope), after the link `anterior`;
// what follows are its records' tally rows, with `bloco` the writer.
#define SPED_ELO(letra, anterior, ...)                                                                           \
    SpedGeracao::Elo(*fBloco_##letra, anterior, QStringLiteral(#letra),                                          \
                     &decltype(fBloco_##letra)::element_type::Registro##letra##001, imComDados,                 \
                     &decltype(fBloco_##letra)::element_type::WriteRegistro##letra##001,                        \
                     &decltype(fBloco_##letra)::element_type::WriteRegistro##letra##990, [this] {               \
                         [[maybe_unused]] const auto &bloco = *fBloco_##letra;                                   \
                         __VA_ARGS__                                                                             \
                     })

// A tally row of the record type `code` with the writer's counter, for the
// tally rows of SPED_ELO.
#define SPED_LINHA(code) Linha(u"" #code, bloco.Registro##code##Count);

// Block 9 as the chain's last link: 9001, the tally closed by 9900, 9990,
// and 9999 with every line of the file.
template <class TBloco9>
TElo Bloco9(const TGerador &gerador, TBloco9 &b, int anterior)
{
    return {.Bloco = &b,
            .QtdLin = [&b]() -> int & { return b.QtdLin(); },
            .Anterior = anterior,
            .Abre =
                [&gerador, &b] {
                    Linha(*b.Registro9900(), u"9001", 1);
                    b.WriteRegistro9001();
                    LinhasFinais(*b.Registro9900());
                    b.WriteRegistro9900();
                    b.WriteRegistro9990();
                    b.Registro9999()->QTD_LIN = gerador.TotalLinhas();
                    b.WriteRegistro9999();
                },
            .Prepara =
                [&b] {
                    b.Registro9999()->QTD_LIN = 0;
                    b.Registro9900()->Clear();
                }};
}

} // namespace SpedGeracao
