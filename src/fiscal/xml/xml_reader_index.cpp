#include "fiscal/xml/xml_reader_index.h"

#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace pcnLeitor {

namespace {

char16_t Maiuscula(char16_t c) { return char16_t(c - u'a') < 26 ? char16_t(c - 32) : c; }

// The kind of a character that ends a tag name; -1 for any other (letters
// lie above all three).
int Fim(char16_t c) { return c > u'>' ? -1 : c == u'>' ? 0 : c == u' ' ? 1 : c == u':' ? 2 : -1; }

// Whether s holds a character that ends names.
inline bool TerminaNome(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() <= u'>' && Fim(c.unicode()) >= 0)
            return true;
    return false;
}

// The hash of a name: its length and its first and last four characters,
// bit 5 cleared so that both cases of an ASCII letter hash alike.
inline uint32_t Hash(const QChar *s, qsizetype n)
{
    constexpr uint64_t kSemCaixa = 0xFFDFFFDFFFDFFFDFull;
    uint64_t primeiros = 0, ultimos = 0;
    if (n >= 4) {
        std::memcpy(&primeiros, s, sizeof primeiros);
        std::memcpy(&ultimos, s + n - 4, sizeof ultimos);
    } else {
        for (qsizetype i = 0; i < n; ++i)
            primeiros |= uint64_t(s[i].unicode()) << (16 * i);
    }
    const uint64_t h = (primeiros & kSemCaixa) * 0x9E3779B97F4A7C15ull ^ (ultimos & kSemCaixa) * 0xC2B2AE3D27D4EB4Full ^
                       uint64_t(n) * 0x165667B19E3779F9ull;
    return uint32_t(h >> 32);
}

// a and b, of n characters each, equal: as they are, or with ASCII letters
// in any case. Four characters at a time while they are the same.
template <bool semCaixa>
inline bool Iguais(const QChar *a, const QChar *b, qsizetype n)
{
    qsizetype i = 0;
    for (uint64_t x, y; i + 4 <= n; i += 4) {
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y)
            break;
    }
    for (; i < n; ++i)
        if (a[i] != b[i] && (!semCaixa || Maiuscula(a[i].unicode()) != Maiuscula(b[i].unicode())))
            return false;
    return true;
}

inline bool Igual(const QChar *a, const QChar *b, qsizetype n) { return Iguais<false>(a, b, n); }

// The same n characters, for the short names of a document (no call made).
inline bool MesmosCaracteres(const char16_t *a, const char16_t *b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
inline bool IgualSemCaixa(const QChar *a, const QChar *b, qsizetype n) { return Iguais<true>(a, b, n); }

} // namespace

TIndiceTags::TNomeProcurado::TNomeProcurado(const TIndiceTags &indice, QStringView nome)
    : Nome(nome), NoIndice(indice.fIndexado && !TerminaNome(nome))
{
    if (!NoIndice)
        return;
    if (nome.startsWith(u'/')) { // "<" + nome is an end tag too
        Abertura = {indice.Achar(nome.mid(1)), true};
        Fechamento = {indice.Achar(nome), true};
    } else {
        const int32_t id = indice.Achar(nome);
        Abertura = {id, false};
        Fechamento = {id, true};
    }
}

TIndiceTags::TNomeProcurado TNomesVistos::Procurado(const TIndiceTags &indice, QStringView nome)
{
    if (nome.size() > TVisto::kCopia)
        return TIndiceTags::TNomeProcurado(indice, nome);
    if (fVistos.empty()) {
        // A short reading does not pay for the table: its first look-ups go
        // without it.
        if (++fSemTabela <= kSemTabela)
            return TIndiceTags::TNomeProcurado(indice, nome);
        fVistos.resize(kVistos);
    }
    // Open addressing by the indexing and the text's place, a few entries
    // from home; when all of them hold others, home gives way.
    const uint64_t geracao = indice.Geracao();
    const size_t casa = size_t(((geracao ^ reinterpret_cast<uintptr_t>(nome.data())) * 0x9E3779B97F4A7C15ull) >> 55);
    const size_t bytes = size_t(nome.size()) * sizeof(char16_t);
    TVisto *visto = &fVistos[casa];
    for (size_t passo = 0; passo < 8; ++passo) {
        TVisto &v = fVistos[(casa + passo) % kVistos];
        if (v.Tamanho < 0) {
            visto = &v;
            break;
        }
        if (v.Geracao == geracao && v.Nome.Nome.data() == nome.data() && v.Tamanho == nome.size()) {
            if (MesmosCaracteres(v.Copia, nome.utf16(), nome.size()))
                return v.Nome;
            visto = &v; // the same place, another text now
            break;
        }
    }
    visto->Geracao = geracao;
    visto->Tamanho = nome.size();
    std::memcpy(visto->Copia, nome.utf16(), bytes);
    visto->Nome = TIndiceTags::TNomeProcurado(indice, nome);
    return visto->Nome;
}

void TIndiceTags::Indexar(const QString &texto)
{
    static std::atomic<uint64_t> indexacoes{0};
    fTexto = texto;
    fGeracao = ++indexacoes;
    fNomes.assign(std::max<size_t>(fNomes.size(), 64), TNome());
    fQuantidade = 0;
    fTags.clear();
    fIndexado = fTexto.size() < qsizetype(std::numeric_limits<TPosicao>::max());
    if (!fIndexado)
        return;

    const QChar *letras = fTexto.constData();
    const char16_t *d = reinterpret_cast<const char16_t *>(letras);
    const qsizetype n = fTexto.size();
    fTags.reserve(size_t(n / 8)); // about the tags of a document, so that it seldom grows
    // The start tag met last: the end tag that follows a field's content
    // has its name, found without the table.
    struct {
        qsizetype Inicio = 0, Tamanho = -1;
        int32_t Id = -1;
    } ultima;
    for (qsizetype p = 0;;) {
        while (p < n && d[p] != u'<')
            ++p;
        if (p == n)
            break;
        const bool fechamento = p + 1 < n && d[p + 1] == u'/';
        const qsizetype inicio = p + 1 + fechamento;
        qsizetype i = inicio, proximo = -1; // the next "<" when inside the name
        int fim = -1;
        for (; i < n && (fim = Fim(d[i])) < 0; ++i)
            if (d[i] == u'<' && proximo < 0)
                proximo = i;
        if (i == n)
            break; // no name ends after this "<", nor after any later one
        const qsizetype tamanho = i - inicio;
        int32_t id;
        if (fechamento && tamanho == ultima.Tamanho && Igual(letras + inicio, letras + ultima.Inicio, tamanho)) {
            id = ultima.Id;
        } else {
            id = Id(inicio, tamanho);
            if (!fechamento)
                ultima = {inicio, tamanho, id};
        }
        fTags.push_back({TPosicao(p), Chave(id, fechamento, fim)});
        p = proximo >= 0 ? proximo : i;
    }

    // The positions by key, each key's in text order (a counting sort).
    const size_t chaves = Chave(fQuantidade, false, 0);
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
    fDica.assign(fInicio.begin(), fInicio.end() - 1);
}

int32_t TIndiceTags::Id(qsizetype inicio, qsizetype tamanho)
{
    const QChar *d = fTexto.constData();
    const uint32_t hash = Hash(d + inicio, tamanho);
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

int32_t TIndiceTags::Achar(QStringView nome) const
{
    if (fNomes.empty())
        return -1; // never indexed
    const QChar *d = fTexto.constData();
    const uint32_t hash = Hash(nome.data(), nome.size());
    const size_t mascara = fNomes.size() - 1;
    for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
        const TNome &e = fNomes[i];
        if (e.Id < 0)
            return -1;
        if (e.Hash == hash && e.Tamanho == nome.size() && IgualSemCaixa(d + e.Inicio, nome.data(), nome.size()))
            return e.Id;
    }
}

qsizetype TIndiceTags::ProcurarNaChave(const TNomeProcurado &nome, bool fechamento, QChar fim, qsizetype inicio,
                                       qsizetype limite, bool exato) const
{
    const int tipo = Fim(fim.unicode());
    if (!nome.NoIndice || tipo < 0)
        return ProcurarNoTexto(fechamento, nome.Nome, fim, inicio, limite, exato);
    const TNomeProcurado::TForma &forma = fechamento ? nome.Fechamento : nome.Abertura;
    if (forma.Id < 0)
        return -1;

    const uint32_t chave = Chave(forma.Id, forma.Fim, tipo);
    const TPosicao *const posicoes = fPosicoes.data();
    const TPosicao *const inicioDaChave = posicoes + fInicio[chave];
    const TPosicao *const fimDaChave = posicoes + fInicio[chave + 1];
    // The key's first position not before inicio (what lower_bound gives),
    // looked for next to where its last search ended.
    const TPosicao alvo = TPosicao(inicio);
    const TPosicao *primeira = posicoes + fDica[chave];
    if (primeira < fimDaChave && *primeira < alvo) {
        ++primeira;
        if (primeira < fimDaChave && *primeira < alvo)
            primeira = std::lower_bound(primeira + 1, fimDaChave, alvo);
    } else if (primeira > inicioDaChave && primeira[-1] >= alvo) {
        primeira = std::lower_bound(inicioDaChave, primeira - 1, alvo);
    }
    fDica[chave] = uint32_t(primeira - posicoes);

    const qsizetype depois = 1 + fechamento; // the "<" and the "/" the key holds
    const qsizetype tamanho = depois + nome.Nome.size() + 1;
    const QChar *d = fTexto.constData();
    for (const TPosicao *p = primeira; p != fimDaChave; ++p) {
        if (qsizetype(*p) + tamanho > limite)
            return -1; // and so do the later ones
        if (!exato || Igual(d + *p + depois, nome.Nome.data(), nome.Nome.size()))
            return *p;
    }
    return -1;
}

qsizetype TIndiceTags::ProcurarNoTexto(bool fechamento, QStringView nome, QChar fim, qsizetype inicio,
                                       qsizetype limite, bool exato) const
{
    QVarLengthArray<QChar, 64> agulha;
    agulha.append(u'<');
    if (fechamento)
        agulha.append(u'/');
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
