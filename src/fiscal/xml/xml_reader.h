// The one XML reader of the document engine. It builds no tree and checks
// no well-formedness: groups and fields are found by searching the text for
// their start and end tags, level by level (level n is cut out of the group
// of level n-1; level 0 is the whole text).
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

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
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
    // The content of field TAG in Grupo (case-insensitive), converted by Tipo:
    // tcStr and tcEsp give text, tcInt an integer, the decimal types a
    // floating-point number, the date and time types a date-time (an empty
    // content gives 0). tcBoolStr, tcStrOrig and tcNumStr raise
    // std::runtime_error; malformed dates raise EConvertError.
    FieldValue rCampo(pcnConversao::TpcnTipoCampo Tipo, const QString &TAG, const QString &TAGparada = QString());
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

    QStringList fNiveis;

    // rExtrai's search in the text of a level: the tag names (what follows
    // a "<" up to the first " ", ":" or ">"), each with the first position
    // at which it is followed by ">", " " and ":", in an open-addressing
    // table. Made when a second extraction reads the same text.
    struct TNomeTag {
        uint32_t Hash = 0;
        qsizetype Inicio = 0;   // of the "<"
        qsizetype Tamanho = -1; // -1: free entry
        qsizetype Primeira[3] = {-1, -1, -1};
    };
    struct TNomesDoNivel {
        QString Texto; // shares the text of the level
        bool Pronto = false;
        std::vector<TNomeTag> Tabela;
        qsizetype Quantidade = 0;
    };
    std::vector<TNomesDoNivel> fNomes; // one a level, made when first needed

    // The index of a level's text, or null at the first extraction from it.
    TNomesDoNivel *IndiceDoNivel(int nivel, const QString &texto);
    // 1-based position, within [base, limite) of the level's text and
    // counted from base, of the first abertura + nome + c for the first c
    // of `fins` that occurs there; 0 when none does. Without an index (null)
    // the text is searched.
    static qsizetype PosTagNoNivel(TNomesDoNivel *nomes, const QString &texto, qsizetype base, qsizetype limite,
                                   QStringView abertura, QStringView nome, QStringView fins);
    static void IndexarNomes(TNomesDoNivel &nomes);
    static TNomeTag *AcharNome(TNomesDoNivel &nomes, uint32_t hash, QStringView abertura, QStringView nome);
    static TNomeTag *Livre(std::vector<TNomeTag> &tabela, uint32_t hash);

    // rCampo's search in Grupo: each tag text (what lies between a "<" and
    // the first ">" after it) met by a scan that goes on from fVarredura (-1
    // when done), with the position of its first "<", in an open-addressing
    // table whose entries of older groups are told apart by their
    // generation. fGrupoBusca shares Grupo's text, so that any change of
    // Grupo shows as another buffer.
    struct TMarca {
        uint32_t Hash = 0;
        uint32_t Geracao = 0;
        qsizetype Inicio = 0;
        qsizetype Tamanho = 0;
    };
    QString fGrupoBusca;
    std::vector<TMarca> fMarcas;
    qsizetype fQuantidade = 0;
    uint32_t fGeracao = 0;
    qsizetype fVarredura = 0;
    qsizetype fFimMarca = -1; // the ">" that closes the tag text met last

    // Starts rCampo's search afresh when Grupo is another text.
    void PrepararBusca();
    // 0-based position in Grupo of the first "<" + prefixo + nome + ">",
    // ASCII letters in any case; -1 when absent.
    qsizetype PosMarca(QStringView prefixo, QStringView nome);
    // Adds a tag text at `inicio` unless it is there; true when added.
    bool Guardar(QStringView marca, qsizetype inicio);
    void Inserir(const TMarca &marca);
};

} // namespace pcnLeitor
