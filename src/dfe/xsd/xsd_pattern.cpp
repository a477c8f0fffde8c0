#include "dfe/xsd/xsd_pattern.h"

#include "dfe/xsd/xsd_pattern_syntax.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace DFeXsd {

namespace {

using Sintaxe::TArvore;
using Sintaxe::TConjunto;
using Sintaxe::TNo;

// Bounds on what one pattern may build; beyond them it is left to libxml2.
constexpr std::size_t kMaiorPosicoes = 20000;
constexpr std::size_t kMaiorTrabalho = 4000000;
constexpr std::size_t kMaiorEstados = 4000;
constexpr std::size_t kMaiorClasses = 4000;
constexpr std::size_t kMaiorTabela = std::size_t{1} << 20;
// Longer values are left to libxml2, whose matcher gives up after a fixed
// number of backtracking steps.
constexpr std::size_t kMaiorValor = 65536;

// The code points split into classes that every character class of the
// pattern takes whole: aceita[folha * classes + classe].
struct TAlfabeto {
    std::vector<char32_t> inicio; // start of each elementary range, ascending
    std::vector<std::uint16_t> classe; // its class
    std::size_t classes = 0;
    std::vector<std::uint8_t> aceita;
};

std::optional<TAlfabeto> Particionar(const std::vector<TConjunto>& folhas)
{
    std::vector<TConjunto> xml;
    std::vector<char32_t> pontos{0, Sintaxe::kMaiorCodigo + 1};
    for (const TConjunto& f : folhas) {
        xml.push_back(f.Intersecao(Sintaxe::CaracteresXml()));
        for (const Sintaxe::TFaixa& faixa : xml.back().Faixas()) {
            pontos.push_back(faixa.de);
            pontos.push_back(faixa.ate + 1);
        }
    }
    std::sort(pontos.begin(), pontos.end());
    pontos.erase(std::unique(pontos.begin(), pontos.end()), pontos.end());
    if (folhas.size() > kMaiorPosicoes || (pontos.size() - 1) * folhas.size() > kMaiorTrabalho)
        return std::nullopt;

    // Which classes of the pattern take each elementary range.
    std::vector<std::vector<bool>> contem(pontos.size() - 1, std::vector<bool>(folhas.size(), false));
    for (std::size_t f = 0; f < xml.size(); ++f)
        for (const Sintaxe::TFaixa& faixa : xml[f].Faixas())
            for (auto k = std::lower_bound(pontos.begin(), pontos.end(), faixa.de); *k <= faixa.ate; ++k)
                contem[static_cast<std::size_t>(k - pontos.begin())][f] = true;

    TAlfabeto a;
    std::map<std::vector<bool>, std::uint16_t> classeDe;
    classeDe.emplace(std::vector<bool>(folhas.size(), false), 0);
    std::vector<std::vector<bool>> assinaturas{std::vector<bool>(folhas.size(), false)};
    for (std::size_t k = 0; k + 1 < pontos.size(); ++k) {
        auto [it, nova] = classeDe.emplace(contem[k], static_cast<std::uint16_t>(assinaturas.size()));
        if (nova) {
            if (assinaturas.size() >= kMaiorClasses)
                return std::nullopt;
            assinaturas.push_back(std::move(contem[k]));
        }
        a.inicio.push_back(pontos[k]);
        a.classe.push_back(it->second);
    }
    a.classes = assinaturas.size();
    a.aceita.assign(folhas.size() * a.classes, 0);
    for (std::size_t c = 0; c < a.classes; ++c)
        for (std::size_t f = 0; f < folhas.size(); ++f)
            a.aceita[f * a.classes + c] = assinaturas[c][f];
    return a;
}

// How many positions the automaton of a node takes (saturating).
std::size_t Posicoes(const TNo& no)
{
    switch (no.tipo) {
    case TNo::Tipo::Classe:
        return 1;
    case TNo::Tipo::Repeticao: {
        const std::uint32_t copias = no.maximo != Sintaxe::kSemLimite ? no.maximo : std::max<std::uint32_t>(no.minimo, 1);
        const std::size_t uma = Posicoes(no.filhos.front());
        return uma != 0 && copias > kMaiorPosicoes / uma ? kMaiorPosicoes + 1 : uma * copias;
    }
    default: {
        std::size_t soma = 0;
        for (const TNo& f : no.filhos)
            soma = std::min(soma + Posicoes(f), kMaiorPosicoes + 1);
        return soma;
    }
    }
}

// The position automaton (Glushkov) of the tree: one position for each
// character class read (counted repeats written out), and for each position
// the positions that may follow it. Position 0 is the start.
class TPosicoes {
public:
    std::vector<std::uint32_t> folhaDe{0};
    std::vector<std::vector<std::uint32_t>> segue{{}};
    std::vector<bool> finais{false};
    bool estourou = false;

    explicit TPosicoes(const TNo& raiz)
    {
        TParte tudo = Montar(raiz);
        segue[0] = tudo.primeiros;
        finais.assign(folhaDe.size(), false);
        finais[0] = tudo.anulavel;
        for (std::uint32_t p : tudo.ultimos)
            finais[p] = true;
        for (auto& s : segue) {
            std::sort(s.begin(), s.end());
            s.erase(std::unique(s.begin(), s.end()), s.end());
        }
    }

private:
    struct TParte {
        bool anulavel = true;
        std::vector<std::uint32_t> primeiros;
        std::vector<std::uint32_t> ultimos;
    };

    std::size_t trabalho_ = 0;

    void Seguir(const std::vector<std::uint32_t>& de, const std::vector<std::uint32_t>& para)
    {
        trabalho_ += de.size() * para.size();
        if (trabalho_ > kMaiorTrabalho) {
            estourou = true;
            return;
        }
        for (std::uint32_t p : de)
            segue[p].insert(segue[p].end(), para.begin(), para.end());
    }

    static void Juntar(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
    }

    TParte Sequencia(TParte a, const TParte& b)
    {
        Seguir(a.ultimos, b.primeiros);
        if (a.anulavel)
            Juntar(a.primeiros, b.primeiros);
        if (b.anulavel)
            Juntar(a.ultimos, b.ultimos);
        else
            a.ultimos = b.ultimos;
        a.anulavel = a.anulavel && b.anulavel;
        return a;
    }

    TParte Laco(TParte a)
    {
        Seguir(a.ultimos, a.primeiros);
        return a;
    }

    TParte Repeticao(const TNo& no)
    {
        const TNo& parte = no.filhos.front();
        TParte r;
        if (no.maximo == Sintaxe::kSemLimite) {
            for (std::uint32_t i = 1; i < no.minimo; ++i)
                r = Sequencia(std::move(r), Montar(parte));
            TParte laco = Laco(Montar(parte));
            laco.anulavel = laco.anulavel || no.minimo == 0;
            return Sequencia(std::move(r), laco);
        }
        for (std::uint32_t i = 0; i < no.minimo; ++i)
            r = Sequencia(std::move(r), Montar(parte));
        // The optional copies nested, x(x(x)?)?, so that a count never has
        // two ways to be read.
        TParte opcional;
        for (std::uint32_t i = no.minimo; i < no.maximo; ++i) {
            opcional = Sequencia(Montar(parte), opcional);
            opcional.anulavel = true;
        }
        return Sequencia(std::move(r), opcional);
    }

    TParte Montar(const TNo& no)
    {
        switch (no.tipo) {
        case TNo::Tipo::Classe: {
            const auto p = static_cast<std::uint32_t>(folhaDe.size());
            folhaDe.push_back(no.folha);
            segue.emplace_back();
            return {false, {p}, {p}};
        }
        case TNo::Tipo::Sequencia: {
            TParte r;
            for (const TNo& f : no.filhos)
                r = Sequencia(std::move(r), Montar(f));
            return r;
        }
        case TNo::Tipo::Alternativa: {
            TParte r{false, {}, {}};
            for (const TNo& f : no.filhos) {
                const TParte ramo = Montar(f);
                r.anulavel = r.anulavel || ramo.anulavel;
                Juntar(r.primeiros, ramo.primeiros);
                Juntar(r.ultimos, ramo.ultimos);
            }
            return r;
        }
        case TNo::Tipo::Repeticao:
            return Repeticao(no);
        }
        return {};
    }
};

// Where libxml2's matcher is known to refuse values a pattern matches, at one
// of its states, between two steps that may leave it. The positions that may
// follow one same position are what one of its states may read next, so
// each such set is searched for two classes:
// - written alone as the same character with different counts: libxml2
//   keeps only one of the steps (a|a{2} refuses "a");
// - in brackets, one of them negated, that share a character: libxml2 takes
//   them for disjoint and does not come back to try the other
//   ([a-c]+[^a] refuses "ab").
bool LibXml2Erra(const TArvore& arvore, const std::vector<TConjunto>& conjuntos, const TPosicoes& pos)
{
    using Forma = Sintaxe::TAtomo::Forma;
    for (const std::vector<std::uint32_t>& seguintes : pos.segue) {
        std::map<char32_t, const Sintaxe::TAtomo*> literal;
        std::vector<std::uint32_t> colchetes;
        for (std::uint32_t q : seguintes) {
            const std::uint32_t folha = pos.folhaDe[q];
            const Sintaxe::TAtomo& a = arvore.atomos[folha];
            if (a.forma == Forma::Literal) {
                const auto [it, novo] = literal.emplace(a.codigo, &a);
                if (!novo && *it->second != a)
                    return true;
            } else if (a.forma == Forma::Colchetes) {
                for (std::uint32_t outra : colchetes)
                    if (outra != folha && (a.negada || arvore.atomos[outra].negada)
                        && !conjuntos[folha].Intersecao(conjuntos[outra]).Faixas().empty())
                        return true;
                colchetes.push_back(folha);
            }
        }
    }
    return false;
}

struct TAutomato {
    std::vector<std::uint32_t> proximo;
    std::vector<std::uint8_t> final;
    std::uint32_t inicio = 0;
};

struct THashPosicoes {
    std::size_t operator()(const std::vector<std::uint32_t>& v) const
    {
        std::size_t h = 14695981039346656037u;
        for (std::uint32_t p : v)
            h = (h ^ p) * 1099511628211u;
        return h;
    }
};

// Subset construction: a state is the set of positions just read, kept as
// the offset of its row in the table (see TPadrao).
std::optional<TAutomato> Determinizar(const TPosicoes& pos, const TAlfabeto& alfabeto)
{
    const std::size_t classes = alfabeto.classes;
    std::vector<std::vector<std::uint16_t>> classesDaFolha(alfabeto.aceita.size() / classes);
    for (std::size_t f = 0; f < classesDaFolha.size(); ++f)
        for (std::size_t c = 1; c < classes; ++c)
            if (alfabeto.aceita[f * classes + c])
                classesDaFolha[f].push_back(static_cast<std::uint16_t>(c));

    TAutomato a;
    // Position automata mostly have about as many states as positions.
    a.proximo.reserve(std::min(pos.folhaDe.size() + 1, kMaiorEstados) * classes);
    a.proximo.assign(classes, 0);
    a.final.assign(1, 0);
    std::unordered_map<std::vector<std::uint32_t>, std::uint32_t, THashPosicoes> estadoDe;
    std::vector<const std::vector<std::uint32_t>*> conjuntos;
    const auto estado = [&](const std::vector<std::uint32_t>& s) -> std::uint32_t {
        if (s.empty())
            return 0;
        const auto [it, novo] = estadoDe.try_emplace(s, static_cast<std::uint32_t>(conjuntos.size() + 1));
        if (novo)
            conjuntos.push_back(&it->first);
        return it->second * static_cast<std::uint32_t>(classes);
    };
    a.inicio = estado({0});
    std::vector<std::uint32_t> candidatos;
    std::vector<std::vector<std::uint32_t>> seguinte(classes);
    std::vector<std::size_t> vistos;
    for (std::size_t i = 0; i < conjuntos.size(); ++i) {
        if (conjuntos.size() > kMaiorEstados || (conjuntos.size() + 1) * classes > kMaiorTabela)
            return std::nullopt;
        candidatos.clear();
        bool aceitaAqui = false;
        for (std::uint32_t p : *conjuntos[i]) {
            candidatos.insert(candidatos.end(), pos.segue[p].begin(), pos.segue[p].end());
            aceitaAqui = aceitaAqui || pos.finais[p];
        }
        std::sort(candidatos.begin(), candidatos.end());
        candidatos.erase(std::unique(candidatos.begin(), candidatos.end()), candidatos.end());
        for (std::vector<std::uint32_t>& s : seguinte)
            s.clear();
        for (std::uint32_t q : candidatos)
            for (std::uint16_t c : classesDaFolha[pos.folhaDe[q]])
                seguinte[c].push_back(q);
        a.final.push_back(aceitaAqui);
        a.proximo.resize(a.proximo.size() + classes, 0);
        // Most classes of a state lead to one of few sets: each set is
        // looked up once.
        vistos.clear();
        for (std::size_t c = 1; c < classes; ++c) {
            const auto igual = std::find_if(vistos.begin(), vistos.end(),
                                            [&](std::size_t v) { return seguinte[v] == seguinte[c]; });
            std::uint32_t& destino = a.proximo[(i + 1) * classes + c];
            if (igual != vistos.end()) {
                destino = a.proximo[(i + 1) * classes + *igual];
            } else {
                destino = estado(seguinte[c]);
                vistos.push_back(c);
            }
        }
    }
    return a;
}

// Completes the code point `c` whose first byte (0x80 or above) was read, `p`
// moved past the rest. False when the bytes are not strict UTF-8: cut short,
// overlong, above U+10FFFF. (Surrogates and the other code points XML
// forbids are in class 0, which refuses.)
inline bool Utf8(std::uint32_t& c, const unsigned char*& p, const unsigned char* fim)
{
    std::size_t n;
    std::uint32_t menor;
    if (c >= 0xC2 && c < 0xE0) {
        n = 1;
        menor = 0x80;
        c &= 0x1F;
    } else if (c >= 0xE0 && c < 0xF0) {
        n = 2;
        menor = 0x800;
        c &= 0x0F;
    } else if (c >= 0xF0 && c < 0xF5) {
        n = 3;
        menor = 0x10000;
        c &= 0x07;
    } else {
        return false;
    }
    if (static_cast<std::size_t>(fim - p) < n)
        return false;
    for (; n != 0; --n, ++p) {
        if ((*p & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (*p & 0x3Fu);
    }
    return c >= menor && c <= Sintaxe::kMaiorCodigo;
}

} // namespace

std::optional<TPadrao> TPadrao::Compilar(std::string_view padrao)
{
    const std::optional<TArvore> arvore = Sintaxe::Analisar(padrao);
    if (!arvore || Posicoes(arvore->raiz) > kMaiorPosicoes)
        return std::nullopt;
    const std::optional<TAlfabeto> alfabeto = Particionar(arvore->folhas);
    if (!alfabeto)
        return std::nullopt;
    const TPosicoes pos(arvore->raiz);
    if (pos.estourou || LibXml2Erra(*arvore, arvore->folhas, pos))
        return std::nullopt;

    std::optional<TAutomato> automato = Determinizar(pos, *alfabeto);
    if (!automato)
        return std::nullopt;
    TPadrao r;
    r.classes_ = static_cast<std::uint32_t>(alfabeto->classes);
    r.proximo_ = std::move(automato->proximo);
    r.final_ = std::move(automato->final);
    r.inicio_ = automato->inicio;
    r.classeBaixa_.assign(256, 0);
    for (std::size_t k = 0; k < alfabeto->inicio.size(); ++k) {
        const char32_t de = alfabeto->inicio[k];
        const char32_t ate = k + 1 < alfabeto->inicio.size() ? alfabeto->inicio[k + 1] : Sintaxe::kMaiorCodigo + 1;
        for (char32_t c = de; c < std::min<char32_t>(ate, 256); ++c)
            r.classeBaixa_[c] = alfabeto->classe[k];
        if (ate > 256 && (r.classeFaixa_.empty() || r.classeFaixa_.back() != alfabeto->classe[k])) {
            r.inicioFaixa_.push_back(std::max<char32_t>(de, 256));
            r.classeFaixa_.push_back(alfabeto->classe[k]);
        }
    }
    return r;
}

std::uint16_t TPadrao::ClasseAlta(char32_t c) const
{
    const auto i = std::upper_bound(inicioFaixa_.begin(), inicioFaixa_.end(), c);
    return classeFaixa_[static_cast<std::size_t>(i - inicioFaixa_.begin()) - 1];
}

bool TPadrao::Aceita(std::string_view valor) const
{
    if (proximo_.empty() || valor.size() > kMaiorValor)
        return false;
    const std::uint32_t* const proximo = proximo_.data();
    const std::uint16_t* const baixa = classeBaixa_.data();
    auto p = reinterpret_cast<const unsigned char*>(valor.data());
    const auto fim = p + valor.size();
    std::uint32_t estado = inicio_;
    while (p != fim) {
        std::uint32_t c = *p++;
        if (c >= 0x80) {
            if (!Utf8(c, p, fim))
                return false;
            c = c < 256 ? baixa[c] : ClasseAlta(c);
        } else {
            c = baixa[c];
        }
        estado = proximo[estado + c];
        if (estado == 0)
            return false;
    }
    return final_[estado / classes_] != 0;
}

} // namespace DFeXsd
