// The tags of one text, indexed once for the XML reader's searches: every
// "<" with the name after it (up to the first " ", ":" or ">"; a leading
// "/" makes it an end tag) and the character that ends the name, grouped by
// name (ASCII letters in any case) in text order, so that the first tag of a
// name in a region is a binary search away. Internal to TLeitor.
//
//   pcnLeitor::TIndiceTags indice;
//   indice.Indexar(u"<a><b>1</b></a>"_s);
//   const pcnLeitor::TIndiceTags::TNomeProcurado b(indice, u"B");
//   indice.Procurar(b, true, u'>', 0, 15, false);   // 7: "</b>", any case
//   indice.Procurar(b, false, u'>', 0, 15, true);   // -1: no "<B>"
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace pcnLeitor {

class TIndiceTags {
public:
    // A name looked up once in an index, for searches of its start tags
    // ("<" + nome) and end tags ("</" + nome). Valid while the index is
    // unchanged.
    class TNomeProcurado {
    public:
        TNomeProcurado(const TIndiceTags &indice, QStringView nome);

    private:
        friend class TIndiceTags;
        friend class TNomesVistos;
        TNomeProcurado() = default;
        struct TForma {
            int32_t Id = -1; // -1: no tag of this name in the text
            bool Fim = false;
        };
        QStringView Nome;
        bool NoIndice = false; // false: searched in the text (a name-ending character in nome, or no index)
        TForma Abertura, Fechamento;
    };

    // Indexes texto (kept, shared), reusing the memory of the last index.
    void Indexar(const QString &texto);
    // The text indexed.
    const QString &Texto() const { return fTexto; }
    // The indexing: a number of the last Indexar, unique in the process; 0
    // before the first.
    uint64_t Geracao() const { return fGeracao; }
    // Whether s is the very text indexed (the same buffer: the index holds a
    // copy, so a change of s shows as another buffer).
    bool Indexa(const QString &s) const { return s.constData() == fTexto.constData() && s.size() == fTexto.size(); }

    // Position (from 0) of the first "<" + ("/" for fechamento) + nome + fim
    // lying whole in [inicio, limite) of the text; -1 when none does. exato:
    // the letters' case as given, else ASCII letters in any case. A name
    // holding a character that ends names is searched for in the text.
    qsizetype Procurar(const TNomeProcurado &nome, bool fechamento, QChar fim, qsizetype inicio, qsizetype limite,
                       bool exato) const
    {
        if (nome.NoIndice && (fechamento ? nome.Fechamento : nome.Abertura).Id < 0)
            return -1; // no tag of the name: the common answer, at once
        return ProcurarNaChave(nome, fechamento, fim, inicio, limite, exato);
    }

private:
    // A name met in the text (without the "/" of an end tag); its first
    // occurrence stands for it.
    struct TNome {
        uint32_t Hash = 0;
        int32_t Id = -1; // -1: free entry
        qsizetype Inicio = 0;
        qsizetype Tamanho = 0;
    };
    // Positions in 32 bits, so that the index of a document stays small; a
    // longer text is searched as it is.
    using TPosicao = uint32_t;
    struct TTag {
        TPosicao Posicao; // of the "<"
        uint32_t Chave;   // see Chave()
    };
    static uint32_t Chave(int32_t id, bool fim, int tipo) { return (uint32_t(id) * 2 + fim) * 3 + uint32_t(tipo); }

    QString fTexto;
    uint64_t fGeracao = 0;
    bool fIndexado = false;
    std::vector<TNome> fNomes; // open addressing, a power of two in size
    int32_t fQuantidade = 0;
    std::vector<TTag> fTags;          // in text order, while indexing
    std::vector<uint32_t> fInicio;    // per key: its first position in fPosicoes
    std::vector<TPosicao> fPosicoes;  // by key, in text order within a key
    // Per key: where in fPosicoes its last search ended; the next one starts
    // there, as a reader's searches mostly go forward. An index serves one
    // reader at a time.
    mutable std::vector<uint32_t> fDica;

    // The id of the name, -1 when the text has none.
    int32_t Achar(QStringView nome) const;
    // The id of the name at [inicio, inicio + tamanho), added when new.
    int32_t Id(qsizetype inicio, qsizetype tamanho);
    size_t Livre(uint32_t hash) const;
    qsizetype ProcurarNaChave(const TNomeProcurado &nome, bool fechamento, QChar fim, qsizetype inicio,
                              qsizetype limite, bool exato) const;
    qsizetype ProcurarNoTexto(bool fechamento, QStringView nome, QChar fim, qsizetype inicio, qsizetype limite,
                              bool exato) const;
};

// The names a reader looked up last, in the indexings it searched: found
// again by where their text lies, without a look-up in the index. An entry
// keeps a copy of its name and answers only for that very text in that very
// indexing. Internal to TLeitor.
class TNomesVistos {
public:
    // What TNomeProcurado(indice, nome) gives.
    TIndiceTags::TNomeProcurado Procurado(const TIndiceTags &indice, QStringView nome);

private:
    struct TVisto {
        static constexpr qsizetype kCopia = 16;
        uint64_t Geracao = 0;
        qsizetype Tamanho = -1; // -1: free entry
        char16_t Copia[kCopia];
        TIndiceTags::TNomeProcurado Nome;
    };
    static constexpr size_t kVistos = 512; // the top nine bits of a 64-bit product
    static constexpr int kSemTabela = 8;
    std::vector<TVisto> fVistos; // made after the first kSemTabela look-ups
    int fSemTabela = 0;          // look-ups made without it
};

} // namespace pcnLeitor
