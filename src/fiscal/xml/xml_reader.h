// The one XML reader of the document engine. It builds no tree and checks
// no well-formedness: groups and fields are found by searching the text for
// their start and end tags, level by level (level n is cut out of the group
// of level n-1; level 0 is the whole text). The tags of a text are indexed
// once, so that each search is a look-up.
//
//   pcnLeitor::TLeitor l;
//   l.Arquivo = xml;
//   if (!l.rExtrai(1, "infNFe").isEmpty()) {
//       QString versao = l.rAtributo("versao", "infNFe").AsString();
//       l.rExtrai(2, "ide");
//       int nNF = l.rCampo(pcnConversao::tcInt, "nNF").AsInteger();
//   }
#pragma once

#include "fiscal/xml/field_value.h"
#include "fiscal/xml/tipo_campo.h"
#include "fiscal/xml/xml_reader_index.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace pcnLeitor {

class TLeitor {
public:
    TLeitor();

    // Reads the file (BOM decides UTF-8 or UTF-16, else Windows-1252) into
    // Arquivo, each line followed by CR LF. Raises std::runtime_error
    // ("Cannot open file ...") when the file cannot be read; Arquivo is then
    // unchanged.
    bool CarregarArquivo(const QString &CaminhoArquivo);
    // The item-th group TagInicio (through its first end tag TagFim) inside
    // the group of level nivel-1; stored in slot nivel and in Grupo. Empty
    // when not found. Levels outside 1..10 raise std::out_of_range.
    QString rExtrai(int nivel, const QString &TagInicio, const QString &TagFim = QString(), int item = 1);
    // rExtrai(1, ...) as if Arquivo were only its part of tamanho characters
    // from inicio (from 0), without a text of that part made and indexed.
    QString rExtraiDaParte(qsizetype inicio, qsizetype tamanho, const QString &TagInicio,
                           const QString &TagFim = QString(), int item = 1);
    // The content of field TAG in Grupo (case-insensitive), converted by Tipo:
    // tcStr and tcEsp give text, tcInt an integer, the decimal types a
    // floating-point number, the date and time types a date-time (an empty
    // content gives 0). tcBoolStr, tcStrOrig and tcNumStr raise
    // std::runtime_error; malformed dates raise EConvertError.
    FieldValue rCampo(pcnConversao::TpcnTipoCampo Tipo, const QString &TAG, const QString &TAGparada = QString());
    // The same for names held as views (no text made for the name).
    FieldValue rCampo(pcnConversao::TpcnTipoCampo Tipo, QStringView TAG, QStringView TAGparada = {});
    // The content of field TAG in Grupo that rCampo converts (trimmed, as
    // found): a view of Grupo, valid while Grupo is unchanged.
    QStringView rConteudo(QStringView TAG);
    // Field CNPJ of Grupo, or field CPF when CNPJ is blank.
    QString rCampoCNPJCPF(const QString &TAGparada = QString());
    // The first value of the attribute in Grupo, searched again from the
    // text Tag when it occurs only before it; empty text when absent.
    FieldValue rAtributo(const QString &Atributo, const QString &Tag = QString());
    // Position (from 1) of the last occurrence of SubStr in S; 0 when none.
    int PosLast(const QString &SubStr, const QString &S) const;

    QString Arquivo;
    QString Grupo;

    static constexpr int kNiveis = 11;

private:
    QString &Nivel(int indice);
    // Level 0 made Arquivo, as it is now.
    void NivelZero();

    QStringList fNiveis;

    // Where a text lies: in the text of an index, from Inicio. The texts of
    // the levels are cut out of Arquivo, so the one index of Arquivo serves
    // every level's search; Grupo is searched in its level's.
    struct TOrigem {
        std::shared_ptr<const TIndiceTags> Indice;
        qsizetype Inicio = 0;
    };
    TOrigem fOrigens[kNiveis]; // of the levels' texts; none for a level never found
    QString fGrupoOrigem;      // shares the text of Grupo whose origin fOrigemGrupo holds
    TOrigem fOrigemGrupo;
    // The last texts indexed, at most kIndices; the smallest gives way.
    std::vector<std::shared_ptr<TIndiceTags>> fIndices;
    static constexpr size_t kIndices = 3;
    TNomesVistos fNomesVistos;

    // Texto as a text of its own, indexed when none of fIndices holds it.
    const std::shared_ptr<TIndiceTags> &Origem(const QString &texto);
    const TOrigem &OrigemDoNivel(int nivel, const QString &texto);
    const TOrigem &OrigemDoGrupo();
    // The content of TAG (trimmed) up to TAGparada, in Grupo.
    QStringView Conteudo(QStringView TAG, QStringView TAGparada);
    // The extraction for level nivel from fonte's part [desde, ate), whose
    // origin is origem.
    QString Extrair(int nivel, const QString &fonte, qsizetype desde, qsizetype ate, const TOrigem &origem,
                    const QString &TagInicio, const QString &TagFim, int item);
};

} // namespace pcnLeitor
