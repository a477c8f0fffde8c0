// The tags of one text, indexed once for the XML reader's searches: every
// "<" with the name after it (up to the first " ", ":" or ">") and the
// character that ends the name, grouped by name (ASCII letters in any case)
// in text order, so that the first tag of a name in a region is a binary
// search away. Internal to TLeitor.
//
//   pcnLeitor::TIndiceTags indice;
//   indice.Indexar(u"<a><b>1</b></a>"_s);
//   indice.Procurar(u"/", u"b", u'>', 0, 15, true);   // 7: "</b>" at 7
//   indice.Procurar({}, u"B", u'>', 0, 15, false);    // 3: "<b>", any case
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace pcnLeitor {

class TIndiceTags {
public:
    // Indexes texto (kept, shared), reusing the memory of the last index.
    void Indexar(const QString &texto);
    // The text indexed.
    const QString &Texto() const { return fTexto; }
    // Whether s is the very text indexed (the same buffer: the index holds a
    // copy, so a change of s shows as another buffer).
    bool Indexa(const QString &s) const { return s.constData() == fTexto.constData() && s.size() == fTexto.size(); }

    // Position (from 0) of the first "<" + prefixo + nome + fim lying whole
    // in [inicio, limite) of the text; -1 when none does. exato: the case of
    // the letters as given, else ASCII letters in any case. A name holding
    // a character that ends names is searched for in the text.
    qsizetype Procurar(QStringView prefixo, QStringView nome, QChar fim, qsizetype inicio, qsizetype limite,
                       bool exato) const;

private:
    // A name met in the text: its first occurrence after a "<" stands for it.
    struct TNome {
        uint32_t Hash = 0;
        int32_t Id = -1; // -1: free entry
        qsizetype Inicio = 0;
        qsizetype Tamanho = 0;
    };
    struct TTag {
        qsizetype Posicao; // of the "<"
        uint32_t Chave;    // name id * 3 + the kind of the ending character
    };

    QString fTexto;
    std::vector<TNome> fNomes; // open addressing, a power of two in size
    int32_t fQuantidade = 0;
    std::vector<TTag> fTags;          // in text order, while indexing
    std::vector<uint32_t> fInicio;    // per key: its first position in fPosicoes
    std::vector<qsizetype> fPosicoes; // by key, in text order within a key

    const TNome *Achar(uint32_t hash, QStringView prefixo, QStringView nome) const;
    // The id of the name at [inicio, inicio + tamanho), added when new.
    int32_t Id(uint32_t hash, qsizetype inicio, qsizetype tamanho);
    size_t Livre(uint32_t hash) const;
    qsizetype ProcurarNoTexto(QStringView prefixo, QStringView nome, QChar fim, qsizetype inicio, qsizetype limite,
                              bool exato) const;
};

} // namespace pcnLeitor
