#include "fiscal/xml/xml_reader.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/xml/xml_text_filter.h"

#include <QFile>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

using namespace pcnConversao;

namespace pcnLeitor {

namespace {

// 1-based position of sub in s, 0 when absent (the platform's Pos).
qsizetype Pos(QStringView sub, QStringView s, qsizetype from = 1)
{
    return s.indexOf(sub, from - 1) + 1;
}

// The platform's Copy: count characters from 1-based `inicio`, clamped.
QStringView Copy(QStringView s, qsizetype inicio, qsizetype quantidade = -1)
{
    if (inicio < 1)
        inicio = 1;
    if (inicio > s.size() || quantidade == 0)
        return QStringView();
    if (quantidade < 0)
        return s.mid(inicio - 1);
    return s.mid(inicio - 1, quantidade);
}

bool Aparado(QChar c) { return c.unicode() <= u' '; }

// Trim and TrimRight on a view.
QStringView Aparar(QStringView s)
{
    while (!s.isEmpty() && Aparado(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && Aparado(s.back()))
        s.chop(1);
    return s;
}

QStringView ApararDireita(QStringView s)
{
    while (!s.isEmpty() && Aparado(s.back()))
        s.chop(1);
    return s;
}

// 1-based position of the first abertura + nome + c in texto, for the first
// character c of `fins` with which it occurs at all; 0 when none does.
qsizetype PosTag(QStringView texto, QStringView abertura, QStringView nome, QStringView fins)
{
    QVarLengthArray<QChar, 64> agulha;
    agulha.append(abertura.data(), abertura.size());
    agulha.append(nome.data(), nome.size());
    agulha.append(QChar());
    for (QChar fim : fins) {
        agulha.back() = fim;
        const qsizetype p = texto.indexOf(QStringView(agulha.data(), agulha.size()));
        if (p >= 0)
            return p + 1;
    }
    return 0;
}

// ASCII letters raised, as the error message names the tag.
QString Maiusculas(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && !(s[i] >= u'a' && s[i] <= u'z'))
        ++i;
    if (i == s.size())
        return s;
    QString r = s;
    QChar *d = r.data();
    for (; i < r.size(); ++i)
        if (d[i] >= u'a' && d[i] <= u'z')
            d[i] = QChar(d[i].unicode() - 32);
    return r;
}

char16_t Maiuscula(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// FNV-1a over the characters, as they are or with ASCII letters in upper case.
constexpr uint32_t kHashInicial = 2166136261u;
constexpr uint32_t kHashPrimo = 16777619u;

uint32_t Hash(QStringView s, uint32_t h = kHashInicial)
{
    for (QChar c : s)
        h = (h ^ c.unicode()) * kHashPrimo;
    return h;
}

uint32_t HashSemCaixa(QStringView s, uint32_t h = kHashInicial)
{
    for (QChar c : s)
        h = (h ^ Maiuscula(c.unicode())) * kHashPrimo;
    return h;
}

// texto equals a + b, ASCII letters in any case.
bool IgualSemCaixa(QStringView texto, QStringView a, QStringView b)
{
    if (texto.size() != a.size() + b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Maiuscula(texto[i].unicode()) != Maiuscula(a[i].unicode()))
            return false;
    for (qsizetype i = 0; i < b.size(); ++i)
        if (Maiuscula(texto[a.size() + i].unicode()) != Maiuscula(b[i].unicode()))
            return false;
    return true;
}

int Parte(const QString &conteudo, qsizetype inicio, qsizetype tamanho)
{
    return StrToInt(Copy(conteudo, inicio, tamanho).toString());
}

} // namespace

TLeitor::TLeitor()
{
    for (int i = 0; i < kNiveis; ++i)
        fNiveis.append(QString());
}

QString &TLeitor::Nivel(int indice)
{
    if (indice < 0 || indice >= fNiveis.size())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(indice).toStdString());
    return fNiveis[indice];
}

bool TLeitor::CarregarArquivo(const QString &CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(CaminhoArquivo, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();

    QString texto;
    if (auto codificacao = QStringConverter::encodingForData(bytes);
        codificacao && (*codificacao == QStringConverter::Utf8 || *codificacao == QStringConverter::Utf16LE ||
                        *codificacao == QStringConverter::Utf16BE) &&
        (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        QStringDecoder decoder(*codificacao, QStringConverter::Flag::Default);
        texto = decoder(bytes);
    } else {
        texto = FromCp1252(bytes);
    }

    // One line per CR LF, LF or CR; each line gets CR LF.
    QString resultado;
    resultado.reserve(texto.size() + texto.size() / 40);
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && texto[fim] != u'\r' && texto[fim] != u'\n')
            ++fim;
        resultado += QStringView(texto).mid(inicio, fim - inicio);
        resultado += u"\r\n";
        if (fim < texto.size() && texto[fim] == u'\r' && fim + 1 < texto.size() && texto[fim + 1] == u'\n')
            ++fim;
        inicio = fim + 1;
    }
    Arquivo = resultado;
    return true;
}

QString TLeitor::rExtrai(int nivel, const QString &TagInicio_, const QString &TagFim_, int item)
{
    Nivel(0) = Arquivo;
    const QString TagInicio = Trim(TagInicio_);
    const QString TagFim = Trim(TagFim_).isEmpty() ? TagInicio : Trim(TagFim_);
    const qsizetype tamFim = TagFim.size();

    const QString fonte = Nivel(nivel - 1);
    Grupo.clear();

    // The text searched is fonte from base to limite, narrowed as the
    // platform's Copy cuts it.
    qsizetype base = 0, limite = fonte.size();
    const auto cortarInicio = [&](qsizetype inicio) { // Copy(texto, inicio)
        base = inicio > limite - base ? limite : base + std::max<qsizetype>(inicio, 1) - 1;
    };
    const auto cortarFim = [&](qsizetype quantidade) { limite = std::min(limite, base + quantidade); };
    TNomesDoNivel *nomes = IndiceDoNivel(nivel - 1, fonte);
    const auto pos = [&](QStringView abertura, QStringView nome, QStringView fins) {
        return PosTagNoNivel(nomes, fonte, base, limite, abertura, nome, fins);
    };

    for (int i = 1; i < item; ++i)
        cortarInicio(pos(u"</", TagFim, u">") + tamFim + 3);

    // The end tag "</tag>", else "</tag:".
    cortarFim(pos(u"</", TagFim, u">:") + tamFim + 3);

    // "<tag>", else "<tag " (with attributes), else "<tag:".
    const qsizetype inicio = pos(u"<", TagInicio, u"> :");
    if (inicio == 0)
        return QString();

    cortarInicio(inicio);
    cortarFim(pos(u"</", TagFim, u">:") + tamFim + 2);
    const QString resultado = ApararDireita(QStringView(fonte).mid(base, limite - base)).toString();

    Nivel(nivel) = resultado;
    Grupo = resultado;
    return resultado;
}

TLeitor::TNomesDoNivel *TLeitor::IndiceDoNivel(int nivel, const QString &texto)
{
    if (fNomes.empty())
        fNomes.resize(kNiveis);
    TNomesDoNivel &nomes = fNomes[nivel];
    if (texto.constData() != nomes.Texto.constData() || texto.size() != nomes.Texto.size()) {
        nomes.Texto = texto;
        nomes.Pronto = false;
        return nullptr; // first extraction from this text: no index yet
    }
    if (!nomes.Pronto)
        IndexarNomes(nomes);
    return &nomes;
}

qsizetype TLeitor::PosTagNoNivel(TNomesDoNivel *nomes, const QString &texto, qsizetype base, qsizetype limite,
                                 QStringView abertura, QStringView nome, QStringView fins)
{
    const QStringView regiao = QStringView(texto).mid(base, limite - base);
    for (QChar c : nome)
        if (c == u' ' || c == u':' || c == u'>')
            nomes = nullptr; // not a name of the index
    if (!nomes)
        return PosTag(regiao, abertura, nome, fins);

    // The name in the index is what follows the "<".
    const QStringView prefixo = abertura.mid(1);
    const TNomeTag *entrada = AcharNome(*nomes, Hash(nome, Hash(prefixo)), prefixo, nome);
    const qsizetype tamanho = abertura.size() + nome.size() + 1;
    for (QChar fim : fins) {
        const int k = fim == u'>' ? 0 : fim == u' ' ? 1 : 2;
        const qsizetype primeira = entrada ? entrada->Primeira[k] : -1;
        if (primeira < 0)
            continue; // nowhere in the text
        if (primeira >= base) {
            if (primeira + tamanho <= limite)
                return primeira - base + 1;
            continue; // the first lies beyond the region, and so do the others
        }
        const qsizetype p = PosTag(regiao, abertura, nome, QStringView(&fim, 1));
        if (p != 0)
            return p;
    }
    return 0;
}

void TLeitor::IndexarNomes(TNomesDoNivel &nomes)
{
    nomes.Tabela.assign(64, TNomeTag());
    nomes.Quantidade = 0;
    const QString &texto = nomes.Texto;
    const QChar *d = texto.constData();
    const qsizetype n = texto.size();
    for (qsizetype p = texto.indexOf(u'<'); p >= 0; p = texto.indexOf(u'<', p + 1)) {
        qsizetype i = p + 1;
        uint32_t hash = kHashInicial;
        while (i < n && d[i] != u' ' && d[i] != u':' && d[i] != u'>')
            hash = (hash ^ d[i++].unicode()) * kHashPrimo;
        const QStringView nome(d + p + 1, i - p - 1);
        TNomeTag *entrada = AcharNome(nomes, hash, {}, nome);
        if (!entrada) {
            if ((nomes.Quantidade + 1) * 2 > qsizetype(nomes.Tabela.size())) {
                std::vector<TNomeTag> antigas(nomes.Tabela.size() * 2);
                antigas.swap(nomes.Tabela);
                for (const TNomeTag &e : antigas)
                    if (e.Tamanho >= 0)
                        *Livre(nomes.Tabela, e.Hash) = e;
            }
            entrada = Livre(nomes.Tabela, hash);
            entrada->Hash = hash;
            entrada->Inicio = p;
            entrada->Tamanho = nome.size();
            ++nomes.Quantidade;
        }
        if (i < n) {
            const int k = d[i] == u'>' ? 0 : d[i] == u' ' ? 1 : 2;
            if (entrada->Primeira[k] < 0)
                entrada->Primeira[k] = p;
        }
    }
    nomes.Pronto = true;
}

TLeitor::TNomeTag *TLeitor::AcharNome(TNomesDoNivel &nomes, uint32_t hash, QStringView abertura, QStringView nome)
{
    const size_t mascara = nomes.Tabela.size() - 1;
    const QStringView texto(nomes.Texto);
    for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
        TNomeTag &e = nomes.Tabela[i];
        if (e.Tamanho < 0)
            return nullptr;
        if (e.Hash == hash && e.Tamanho == abertura.size() + nome.size() &&
            texto.mid(e.Inicio + 1, abertura.size()) == abertura &&
            texto.mid(e.Inicio + 1 + abertura.size(), nome.size()) == nome)
            return &e;
    }
}

TLeitor::TNomeTag *TLeitor::Livre(std::vector<TNomeTag> &tabela, uint32_t hash)
{
    const size_t mascara = tabela.size() - 1;
    size_t i = hash & mascara;
    while (tabela[i].Tamanho >= 0)
        i = (i + 1) & mascara;
    return &tabela[i];
}

void TLeitor::PrepararBusca()
{
    if (Grupo.constData() == fGrupoBusca.constData() && Grupo.size() == fGrupoBusca.size() && fGeracao != 0)
        return;
    fGrupoBusca = Grupo;
    if (++fGeracao == 0) { // wrapped: no entry may look current
        for (TMarca &m : fMarcas)
            m.Geracao = 0;
        fGeracao = 1;
    }
    fQuantidade = 0;
    fVarredura = 0;
    fFimMarca = -1;
    if (fMarcas.empty())
        fMarcas.resize(64);
}

qsizetype TLeitor::PosMarca(QStringView prefixo, QStringView nome)
{
    const QStringView grupo(Grupo);
    // A name holding a bracket is no tag text: searched for plainly.
    if (nome.contains(u'<') || nome.contains(u'>') || prefixo.contains(u'<') || prefixo.contains(u'>')) {
        const qsizetype tamanho = prefixo.size() + nome.size();
        for (qsizetype p = grupo.indexOf(u'<'); p >= 0 && p + tamanho + 1 < grupo.size(); p = grupo.indexOf(u'<', p + 1))
            if (grupo[p + tamanho + 1] == u'>' && IgualSemCaixa(grupo.mid(p + 1, tamanho), prefixo, nome))
                return p;
        return -1;
    }

    const uint32_t hash = HashSemCaixa(nome, HashSemCaixa(prefixo));
    const size_t mascara = fMarcas.size() - 1;
    const auto procurar = [&](size_t i) -> const TMarca * {
        for (;; i = (i + 1) & mascara) {
            const TMarca &m = fMarcas[i];
            if (m.Geracao != fGeracao)
                return nullptr;
            if (m.Hash == hash && IgualSemCaixa(grupo.mid(m.Inicio + 1, m.Tamanho), prefixo, nome))
                return &m;
        }
    };
    if (const TMarca *m = procurar(hash & mascara))
        return m->Inicio;

    while (fVarredura >= 0) {
        const qsizetype p = grupo.indexOf(u'<', fVarredura);
        if (p >= 0 && fFimMarca <= p)
            fFimMarca = grupo.indexOf(u'>', p + 1);
        if (p < 0 || fFimMarca < 0) {
            fVarredura = -1;
            break;
        }
        fVarredura = p + 1;
        const QStringView marca = grupo.mid(p + 1, fFimMarca - p - 1);
        if (Guardar(marca, p) && marca.size() == prefixo.size() + nome.size() &&
            IgualSemCaixa(marca, prefixo, nome))
            return p;
    }
    return -1;
}

bool TLeitor::Guardar(QStringView marca, qsizetype inicio)
{
    if ((fQuantidade + 1) * 2 > qsizetype(fMarcas.size())) {
        // Twice the room, the entries of this group carried over.
        std::vector<TMarca> antigas(fMarcas.size() * 2);
        antigas.swap(fMarcas);
        fQuantidade = 0;
        for (const TMarca &m : antigas)
            if (m.Geracao == fGeracao)
                Inserir(m);
    }
    const uint32_t hash = HashSemCaixa(marca);
    const size_t mascara = fMarcas.size() - 1;
    const QStringView grupo(Grupo);
    for (size_t i = hash & mascara;; i = (i + 1) & mascara) {
        TMarca &m = fMarcas[i];
        if (m.Geracao != fGeracao) {
            m = {hash, fGeracao, inicio, marca.size()};
            ++fQuantidade;
            return true;
        }
        if (m.Hash == hash && IgualSemCaixa(grupo.mid(m.Inicio + 1, m.Tamanho), marca, {}))
            return false; // the first one stays
    }
}

void TLeitor::Inserir(const TMarca &marca)
{
    const size_t mascara = fMarcas.size() - 1;
    for (size_t i = marca.Hash & mascara;; i = (i + 1) & mascara)
        if (fMarcas[i].Geracao != fGeracao) {
            fMarcas[i] = marca;
            ++fQuantidade;
            return;
        }
}

FieldValue TLeitor::rCampo(TpcnTipoCampo Tipo, const QString &TAG_, const QString &TAGparada_)
{
    // Names are matched with ASCII letters in any case.
    const QString TAG = Trim(TAG_);
    const QString TAGparada = Trim(TAGparada_);
    PrepararBusca();

    const qsizetype inicioTag = PosMarca({}, TAG) + 1;
    const qsizetype fimTag = PosMarca(u"/", TAG) + 1;
    qsizetype fim = fimTag;
    if (!TAGparada.isEmpty()) {
        fim = PosMarca({}, TAGparada) + 1;
        if (fim == 0)
            fim = inicioTag;
    }

    QString conteudo;
    if (fim >= inicioTag) {
        // Without "<TAG>" (a start tag with attributes, or no field): after
        // the last ">" among the first `fim` characters.
        const qsizetype inicio =
            inicioTag > 0 ? inicioTag + TAG.size() + 2 : (fim > 0 ? Grupo.lastIndexOf(u'>', fim - 1) + 1 : 0) + 1;
        if (fimTag > inicio)
            conteudo = Aparar(Copy(Grupo, inicio, fimTag - inicio)).toString();
    }

    switch (Tipo) {
    case tcStr:
        return pcnAuxiliar::ReverterFiltroTextoXML(conteudo);
    case tcEsp:
        return conteudo;
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
        throw std::runtime_error(
            FisUtil::FisStr(QStringLiteral("Tag <") + Maiusculas(TAG) + QStringLiteral("> com conteúdo inválido. ") +
                            conteudo)
                .toStdString());
    default:
        break;
    }

    if (conteudo.isEmpty())
        return FieldValue(0);

    // The parts of a date or time, read in the order they are written (so a
    // conversion error names the first bad part), at their 1-based
    // positions and widths.
    struct TParte {
        qsizetype inicio, tamanho;
    };
    const auto ler = [&](std::initializer_list<TParte> partes, int *valores) {
        for (const TParte &p : partes)
            *valores++ = Parte(conteudo, p.inicio, p.tamanho);
    };
    int v[6] = {};
    switch (Tipo) {
    case tcInt: {
        const QString digitos = FisUtil::OnlyNumber(conteudo);
        bool ok = false;
        const int n = digitos.toInt(&ok);
        return FieldValue(ok ? n : 0);
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe8:
    case tcDe10:
        return FieldValue(FisUtil::StringToFloatDef(conteudo, 0));
    case tcDat: // YYYY-MM-DD
        ler({{1, 4}, {6, 2}, {9, 2}}, v);
        return EncodeDate(v[0], v[1], v[2]);
    case tcDatHor:
        if (conteudo.contains(u'/')) { // DD/MM/YYYYhh:nn:ss, one place before the dash form's times
            ler({{1, 2}, {4, 2}, {7, 4}, {11, 2}, {14, 2}, {17, 2}}, v);
            return EncodeDateTime(v[2], v[1], v[0], v[3], v[4], v[5], 0);
        }
        ler({{1, 4}, {6, 2}, {9, 2}, {12, 2}, {15, 2}, {18, 2}}, v); // YYYY-MM-DDThh:nn:ss
        return EncodeDateTime(v[0], v[1], v[2], v[3], v[4], v[5], 0);
    case tcHor: // hh:nn:ss
        ler({{1, 2}, {4, 2}, {7, 2}}, v);
        return EncodeTime(v[0], v[1], v[2], 0);
    case tcDatCFe: // YYYYMMDD
        ler({{1, 4}, {5, 2}, {7, 2}}, v);
        return EncodeDate(v[0], v[1], v[2]);
    case tcHorCFe: // hhnnss
        ler({{1, 2}, {3, 2}, {5, 2}}, v);
        return EncodeTime(v[0], v[1], v[2], 0);
    case tcDatVcto: // DD/MM/YYYY
        ler({{1, 2}, {4, 2}, {7, 4}}, v);
        return EncodeDate(v[2], v[1], v[0]);
    case tcDatHorCFe: // YYYYMMDDhhnnss
        ler({{1, 4}, {5, 2}, {7, 2}, {9, 2}, {11, 2}, {13, 2}}, v);
        return EncodeDateTime(v[0], v[1], v[2], v[3], v[4], v[5], 0);
    default:
        return FieldValue(0);
    }
}

QString TLeitor::rCampoCNPJCPF(const QString &TAGparada)
{
    QString r = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).AsString();
    if (Trim(r).isEmpty())
        r = rCampo(tcStr, QStringLiteral("CPF"), TAGparada).AsString();
    return r;
}

FieldValue TLeitor::rAtributo(const QString &Atributo_, const QString &Tag_)
{
    const QString Atributo = Trim(Atributo_);
    if (Atributo.isEmpty())
        return QString();
    const QString Tag = Trim(Tag_);

    const auto posAtributo = [&](int inicio) -> qsizetype {
        if (Atributo.endsWith(u'='))
            return pcnAuxiliar::RetornarPosEx(Atributo, Grupo, inicio);
        qsizetype p = pcnAuxiliar::RetornarPosEx(Atributo + u'=', Grupo, inicio);
        if (p == 0)
            p = pcnAuxiliar::RetornarPosEx(Atributo + u' ', Grupo, inicio);
        return p;
    };

    const qsizetype inicioTag = Tag.isEmpty() ? 0 : Pos(Tag, Grupo);
    qsizetype inicioAtr = posAtributo(1);
    if (inicioTag > 0 && inicioAtr < inicioTag)
        inicioAtr = posAtributo(static_cast<int>(inicioTag));
    if (inicioAtr == 0)
        return QString();

    const QString resto = Aparar(Copy(Grupo, inicioAtr + Atributo.size())).toString();
    const qsizetype dupla = resto.indexOf(u'"');
    const qsizetype simples = resto.indexOf(u'\'');
    qsizetype abertura = dupla;
    if (abertura < 0 || (simples >= 0 && simples < dupla))
        abertura = simples;
    if (abertura < 0)
        return QString();

    const QString depois = TrimLeft(resto.mid(abertura + 1));
    const qsizetype fechamento = depois.indexOf(resto[abertura]);
    if (fechamento <= 0)
        return QString();
    return pcnAuxiliar::ReverterFiltroTextoXML(depois.left(fechamento));
}

int TLeitor::PosLast(const QString &SubStr, const QString &S) const { return FisUtil::PosLast(SubStr, S); }

} // namespace pcnLeitor
