#include "fiscal/xml/xml_reader_index.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace pcnLeitor {

namespace {

char16_t Maiuscula(char16_t c) { return char16_t(c - u'a') < 26 ? char16_t(c - 32) : c; }

// The kind of a character that ends a tag name; -1 for any other (letters
// lie above all three).
int Fim(char16_t c) { return c > u'>' ? -1 : c == u'>' ? 0 : c == u' ' ? 1 : c == u':' ? 2 : -1; }

// FNV-1a over the characters with bit 5 cleared: the same for both cases of
// an ASCII letter.
constexpr uint32_t kHashInicial = 2166136261u;
constexpr uint32_t kHashPrimo = 16777619u;

uint32_t Hash(uint32_t h, char16_t c) { return (h ^ (c & 0xFFDFu)) * kHashPrimo; }

// Adds s to the hash; false when s holds a character that ends names.
bool HashDoNome(QStringView s, uint32_t &hash)
{
    for (QChar c : s) {
        if (c.unicode() <= u'>' && Fim(c.unicode()) >= 0)
            return false;
        hash = Hash(hash, c.unicode());
    }
    return true;
}

bool Igual(const QChar *a, const QChar *b, qsizetype n) { return std::memcmp(a, b, size_t(n) * sizeof(QChar)) == 0; }

// a and b, of n characters each, equal with ASCII letters in any case.
bool IgualSemCaixa(const QChar *a, const QChar *b, qsizetype n)
{
    if (Igual(a, b, n))
        return true;
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i] && Maiuscula(a[i].unicode()) != Maiuscula(b[i].unicode()))
            return false;
    return true;
}

} // namespace

void TIndiceTags::Indexar(const QString &texto)
{
    fTexto = texto;
    fNomes.assign(std::max<size_t>(fNomes.size(), 64), TNome());
    fQuantidade = 0;
    fTags.clear();

    const char16_t *d = reinterpret_cast<const char16_t *>(fTexto.constData());
    const qsizetype n = fTexto.size();
    for (qsizetype p = 0;;) {
        while (p < n && d[p] != u'<')
            ++p;
        if (p == n)
            break;
        qsizetype i = p + 1, proximo = -1; // the next "<" when inside the name
        uint32_t hash = kHashInicial;
        int fim = -1;
        for (; i < n && (fim = Fim(d[i])) < 0; ++i) {
            if (d[i] == u'<' && proximo < 0)
                proximo = i;
            hash = Hash(hash, d[i]);
        }
        if (i == n)
            break; // no name ends after this "<", nor after any later one
        const int32_t id = Id(hash, p + 1, i - p - 1);
        fTags.push_back({p, uint32_t(id) * 3 + uint32_t(fim)});
        p = proximo >= 0 ? proximo : i;
    }

    // The positions by key, each key's in text order (a counting sort).
    const size_t chaves = size_t(fQuantidade) * 3;
    fInicio.assign(chaves + 1, 0);
    for (const TTag &t : fTags)
        ++fInicio[t.Chave + 1];
    for (size_t k = 1; k <= chaves; ++k)
        fInicio[k] += fInicio[k - 1];
    fPosicoes.resize(fTags.size());
    for (const TTag &t : fTags)
        fPosicoes[fInicio[t.Chave]++] = t.Posicao;
    for (size_t k = chaves; k > 0; --k) // each entry holds its key's end: back to its start
        fInicio[k] = fInicio[k - 1];
    fInicio[0] = 0;
}

int32_t TIndiceTags::Id(uint32_t hash, qsizetype inicio, qsizetype tamanho)
{
    const QChar *d = fTexto.constData();
    const size_t mascara = fNomes.size() - 1;
    size_t i = hash & mascara;
    for (; fNomes[i].Id >= 0; i = (i + 1) & mascara) {
        const TNome &e = fNomes[i];
        if (e.Hash == hash && e.Tamanho == tamanho && IgualSemCaixa(d + e.Inicio, d + inicio, tamanho))
            return e.Id;
    }
    if (size_t(fQuantidade + 1) * 2 > fNomes.size()) { // twice the room, the names carried over
        std::vector<TNome> antigos(fNomes.size() * 2);
        antigos.swap(fNomes);
        for (const TNome &e : antigos)
            if (e.Id >= 0)
                fNomes[Livre(e.Hash)] = e;
        i = Livre(hash);
    }
    fNomes[i] = {hash, fQuantidade, inicio, tamanho};
    return fQuantidade++;
}

size_t TIndiceTags::Livre(uint32_t hash) const
{
    const size_t mascara = fNomes.size() - 1;
    size_t i = hash & mascara;
    while (fNomes[i].Id >= 0)
        i = (i + 1) & mascara;
    return i;
}

const TIndiceTags::TNome *TIndiceTags::Achar(uint32_t hash, QStringView prefixo, QStringView nome) const
{
    if (fNomes.empty())
        return nullptr; // never indexed
    const QChar *d = fTexto.constData();
    const size_t mascara = fNomes.size() - 1;
    for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
        const TNome &e = fNomes[i];
        if (e.Id < 0)
            return nullptr;
        if (e.Hash == hash && e.Tamanho == prefixo.size() + nome.size() &&
            IgualSemCaixa(d + e.Inicio, prefixo.data(), prefixo.size()) &&
            IgualSemCaixa(d + e.Inicio + prefixo.size(), nome.data(), nome.size()))
            return &e;
    }
}

qsizetype TIndiceTags::Procurar(QStringView prefixo, QStringView nome, QChar fim, qsizetype inicio,
                                qsizetype limite, bool exato) const
{
    const int tipo = Fim(fim.unicode());
    uint32_t hash = kHashInicial;
    if (tipo < 0 || !HashDoNome(prefixo, hash) || !HashDoNome(nome, hash))
        return ProcurarNoTexto(prefixo, nome, fim, inicio, limite, exato);

    const TNome *e = Achar(hash, prefixo, nome);
    if (!e)
        return -1;
    const size_t chave = size_t(e->Id) * 3 + size_t(tipo);
    const auto fimDaChave = fPosicoes.begin() + fInicio[chave + 1];
    const qsizetype tamanho = 1 + prefixo.size() + nome.size() + 1;
    const QChar *d = fTexto.constData();
    for (auto p = std::lower_bound(fPosicoes.begin() + fInicio[chave], fimDaChave, inicio); p != fimDaChave; ++p) {
        if (*p + tamanho > limite)
            return -1; // and so do the later ones
        if (!exato || (Igual(d + *p + 1, prefixo.data(), prefixo.size()) &&
                       Igual(d + *p + 1 + prefixo.size(), nome.data(), nome.size())))
            return *p;
    }
    return -1;
}

qsizetype TIndiceTags::ProcurarNoTexto(QStringView prefixo, QStringView nome, QChar fim, qsizetype inicio,
                                       qsizetype limite, bool exato) const
{
    QVarLengthArray<QChar, 64> agulha;
    agulha.append(u'<');
    agulha.append(prefixo.data(), prefixo.size());
    agulha.append(nome.data(), nome.size());
    agulha.append(fim);
    const QStringView procurada(agulha.data(), agulha.size());
    const QStringView regiao = QStringView(fTexto).mid(inicio, limite - inicio);
    if (exato) {
        const qsizetype p = regiao.indexOf(procurada);
        return p < 0 ? -1 : inicio + p;
    }
    for (qsizetype p = regiao.indexOf(u'<'); p >= 0 && p + procurada.size() <= regiao.size();
         p = regiao.indexOf(u'<', p + 1))
        if (IgualSemCaixa(regiao.data() + p, procurada.data(), procurada.size()))
            return inicio + p;
    return -1;
}

} // namespace pcnLeitor
