/*
 * Finds municipalities by code or by name in lists held in memory, filled first from a local cache
 * and then, where that falls short, from the IBGE service. A search loads the states, then the
 * municipalities of one state or of the whole country, looks in the sorted list and copies the
 * hits to fCidades. The CidadesCarregadas mark of each state records whether its municipalities
 * are already in memory and so decides whether a request is sent. After municipalities are
 * downloaded the cache is written again. Lists are sorted only when a search needs it, so
 * positions in them do not outlast the next search.
 */
#include "fiscal/net/fis_ibge.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/core/date_time.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/util/unzip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <set>

using FisUtil::FisStr;

EFisIBGEException::EFisIBGEException(const QString &message)
    : std::runtime_error(FisStr(message).toStdString())
{
}

namespace {

// The 26 states and the Federal District; ObterUFs takes a shorter list as incomplete.
constexpr int kNumeroUFs = 27;

// Area: "." as decimal separator, shortest form.
QString AreaToStr(double area)
{
    return FisUtil::FloatToString(area, u'.', QString());
}

double StrToArea(const QString &text)
{
    // The separator is fixed so that a cache file reads the same under any regional setting.
    TFormatSettings fs = FisUtil::CreateFormatSettings();
    fs.DecimalSeparator = u'.';
    return StrToFloat(text, fs);
}

QJsonArray ParseArray(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw EFisIBGEException(QStringLiteral("Resposta JSON inválida: %1 (posição %2)")
                                    .arg(error.errorString())
                                    .arg(error.offset));
    // Valid JSON that is not a list, such as {"erro": 1}, is refused too; an empty list is
    // accepted.
    if (!doc.isArray())
        throw EFisIBGEException(QStringLiteral("Resposta JSON inválida: lista esperada"));
    return doc.array();
}

// The state of a municipality: through its micro-region and meso-region, or,
// for municipalities the IBGE has not placed in one, through its immediate
// and intermediate regions.
QJsonObject UFDoMunicipio(const QJsonObject &municipio)
{
    // A missing or null link yields an empty object at each step, so a broken chain ends in an
    // empty `uf` and needs no checks on the way.
    QJsonObject uf = municipio.value(u"microrregiao").toObject().value(u"mesorregiao").toObject().value(u"UF").toObject();
    if (uf.isEmpty())
        uf = municipio.value(u"regiao-imediata")
                 .toObject()
                 .value(u"regiao-intermediaria")
                 .toObject()
                 .value(u"UF")
                 .toObject();
    return uf;
}

int CompareInt(int a, int b)
{
    // Compares instead of subtracting, which could overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Orders by character code, without regard to language. Sorting and searching must share this
// order, or the search would miss names.
int CompareText(const QString &a, const QString &b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareUFCodigo(const TFisIBGEUF &a, const TFisIBGEUF &b)
{
    return CompareInt(a.CodUF, b.CodUF);
}

int CompareCidadeCodigo(const TFisIBGECidade &a, const TFisIBGECidade &b)
{
    return CompareInt(a.CodMunicipio, b.CodMunicipio);
}

int CompareCidadeNome(const TFisIBGECidade &a, const TFisIBGECidade &b)
{
    return CompareText(a.MunicipioIdx, b.MunicipioIdx);
}

} // namespace

// --- TFisIBGEUF -------------------------------------------------------------

QString TFisIBGEUF::AsString() const
{
    // The two-digit code puts the first bar at position 2, as in "35|SP|São Paulo|...", and
    // CarregarCache recognises a state line by that.
    return QString::number(CodUF) + u'|' + UF + u'|' + Nome + u'|' + CodRegiao + u'|' + Regiao + u'|'
           + AreaToStr(Area) + u'|' + QString::number(Populacao);
}

void TFisIBGEUF::SetAsString(const QString &line)
{
    const QStringList f = line.split(u'|');
    try {
        if (f.size() != 7)
            throw EConvertError(line);
        // The numbers are converted before any field is set, so a bad line leaves the object as it
        // was.
        const int codUF = StrToInt(f[0]);
        const double area = StrToArea(f[5]);
        const int populacao = StrToInt(f[6]);
        CodUF = codUF;
        UF = f[1];
        Nome = f[2];
        CodRegiao = f[3];
        Regiao = f[4];
        Area = area;
        Populacao = populacao;
    } catch (const EConvertError &) {
        throw EFisIBGEException(QStringLiteral("Linha de UF inválida: %1").arg(line));
    }
}

// --- TFisIBGECidade ---------------------------------------------------------

QString TFisIBGECidade::AsString() const
{
    return QString::number(CodMunicipio) + u'|' + Municipio + u'|' + QString::number(CodUF) + u'|' + UF
           + u'|' + AreaToStr(Area) + u'|' + QString::number(Populacao);
}

// MunicipioIdx is not part of the line; the caller has to fill it with IndiceNome before the
// record can be found by name.
void TFisIBGECidade::SetAsString(const QString &line)
{
    const QStringList f = line.split(u'|');
    try {
        if (f.size() != 6)
            throw EConvertError(line);
        const int codMunicipio = StrToInt(f[0]);
        const int codUF = StrToInt(f[2]);
        const double area = StrToArea(f[4]);
        const int populacao = StrToInt(f[5]);
        CodMunicipio = codMunicipio;
        Municipio = f[1];
        CodUF = codUF;
        UF = f[3];
        Area = area;
        Populacao = populacao;
    } catch (const EConvertError &) {
        throw EFisIBGEException(QStringLiteral("Linha de Cidade inválida: %1").arg(line));
    }
}

// Leaves MunicipioIdx alone, because it depends on the settings of the TFisIBGE in use; Copy
// computes it again.
void TFisIBGECidade::Assign(const TFisIBGECidade &source)
{
    CodMunicipio = source.CodMunicipio;
    Municipio = source.Municipio;
    CodUF = source.CodUF;
    UF = source.UF;
    Area = source.Area;
    Populacao = source.Populacao;
}

// --- TFisIBGEUFs ------------------------------------------------------------

void TFisIBGEUFs::Clear()
{
    TFisObjectList::Clear();
    fOrdem = ordNenhuma;
}

// May reorder the list, so a position obtained earlier must not be used after this call.
int TFisIBGEUFs::Find(int ACodUF)
{
    if (!IsSorted() || fOrdem != ordCodigo) {
        Sort(CompareUFCodigo);
        fOrdem = ordCodigo;
    }
    TFisIBGEUF probe;
    probe.CodUF = ACodUF;
    return FindObject(probe, CompareUFCodigo, false);
}

// Goes through the list one by one and does not reorder it, which lets it be const.
int TFisIBGEUFs::Find(const QString &AUF) const
{
    const QString uf = AUF.toUpper();
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->UF == uf)
            return i;
    return -1;
}

int TFisIBGEUFs::UFToCodUF(const QString &AUF) const
{
    const int i = Find(AUF);
    return i < 0 ? -1 : Items(i)->CodUF;
}

void TFisIBGEUFs::AddFromJSonStr(const QString &AJSonStr)
{
    // Parsed before Clear, so an invalid answer raises and the old list survives.
    const QJsonArray estados = ParseArray(AJSonStr);
    Clear();
    for (const QJsonValue &v : estados) {
        const QJsonObject o = v.toObject();
        const QJsonObject regiao = o.value(u"regiao").toObject();
        TFisIBGEUF *uf = New();
        uf->CodUF = o.value(u"id").toInt();
        uf->UF = o.value(u"sigla").toString();
        uf->Nome = o.value(u"nome").toString();
        uf->CodRegiao = regiao.value(u"sigla").toString();
        uf->Regiao = regiao.value(u"nome").toString();
    }
}

// --- TFisIBGECidades --------------------------------------------------------

void TFisIBGECidades::Clear()
{
    TFisObjectList::Clear();
    fOrdem = ordNenhuma;
}

TFisIBGECidade *TFisIBGECidades::Copy(const TFisIBGECidade &source)
{
    TFisIBGECidade *cidade = New();
    cidade->Assign(source);
    cidade->MunicipioIdx = fFisIBGE->IndiceNome(cidade->Municipio);
    return cidade;
}

void TFisIBGECidades::OrdenarPorCodigo()
{
    // IsSorted does not tell by which key: a list sorted by name is sorted, yet useless for a
    // search by code. Hence fOrdem must agree as well.
    if (!IsSorted() || fOrdem != ordCodigo) {
        Sort(CompareCidadeCodigo);
        fOrdem = ordCodigo;
    }
}

int TFisIBGECidades::Find(int ACodMunicipio, bool Exato)
{
    OrdenarPorCodigo();
    TFisIBGECidade probe;
    probe.CodMunicipio = ACodMunicipio;
    return FindObject(probe, CompareCidadeCodigo, !Exato);
}

// With Exato false the result can be the place where the text would fit, not a match, so callers
// must check it against Count() and the name.
int TFisIBGECidades::Find(const QString &AMunicipioIdx, bool Exato)
{
    if (Count() == 0 || AMunicipioIdx.isEmpty())
        return -1;
    if (!IsSorted() || fOrdem != ordNome) {
        Sort(CompareCidadeNome);
        fOrdem = ordNome;
    }
    TFisIBGECidade probe;
    probe.MunicipioIdx = AMunicipioIdx;
    return FindObject(probe, CompareCidadeNome, !Exato);
}

// Adds to the list without clearing it, unlike the states, because municipalities can arrive one
// state at a time.
void TFisIBGECidades::AddFromJSonStr(const QString &AJSonStr)
{
    const QJsonArray municipios = ParseArray(AJSonStr);
    for (const QJsonValue &v : municipios) {
        const QJsonObject o = v.toObject();
        const QJsonObject uf = UFDoMunicipio(o);
        TFisIBGECidade *cidade = New();
        cidade->CodMunicipio = o.value(u"id").toInt();
        cidade->Municipio = o.value(u"nome").toString();
        cidade->MunicipioIdx = fFisIBGE->IndiceNome(cidade->Municipio);
        cidade->CodUF = uf.value(u"id").toInt();
        cidade->UF = uf.value(u"sigla").toString();
    }
}

// --- TFisIBGE ---------------------------------------------------------------

TFisIBGE::TFisIBGE() = default;
TFisIBGE::~TFisIBGE() = default;

// Makes the key for name searches: with the option on, "São Paulo" becomes "sao paulo". Stored
// names and the searched text must both pass through here under the same setting to be comparable.
QString TFisIBGE::IndiceNome(const QString &nome) const
{
    return fIgnorarCaixaEAcentos ? FisUtil::TiraAcentos(nome).toLower() : nome;
}

void TFisIBGE::SetIgnorarCaixaEAcentos(bool value)
{
    if (value == fIgnorarCaixaEAcentos)
        return;
    fIgnorarCaixaEAcentos = value;
    // The keys in memory were built under the old setting; this makes the next ObterUFs read the
    // cache again, which builds new keys for the lines it loads.
    fCacheLido = false;
}

QString TFisIBGE::CacheArquivo()
{
    // A bare file name is placed in the program folder and stored back, so this happens once; an
    // empty name stays empty and means no cache file.
    if (!fCacheArquivo.isEmpty() && !fCacheArquivo.contains(u'\\') && !fCacheArquivo.contains(u'/'))
        fCacheArquivo = FisUtil::PathWithDelim(FisUtil::ApplicationPath()) + fCacheArquivo;
    return fCacheArquivo;
}

QString TFisIBGE::Consultar(const QString &path)
{
    HTTPGet(fBaseURL + path);
    QByteArray bytes = RespHTTP();
    // HTTPGet hands over the body undecoded, so compression is recognised from the bytes
    // themselves.
    if (FisUtil::DetectCompressType(bytes) != FisUtil::ctUnknown)
        bytes = FisUtil::UnZip(bytes);
    if (RespHeader(QStringLiteral("Content-Type")).contains(u"utf-8", Qt::CaseInsensitive))
        return QString::fromUtf8(bytes);
    return FromCp1252(bytes);
}

void TFisIBGE::CarregarCache()
{
    // Set before any early return, so a missing or expired file is not tried again on each search.
    fCacheLido = true;
    const QString arquivo = CacheArquivo();
    if (arquivo.isEmpty() && !fOnLerCache)
        return;

    QStringList linhas;
    bool tratado = false;
    if (fOnLerCache)
        fOnLerCache(linhas, tratado);
    // Lines from the handler stand if it sets `tratado`; otherwise a file that can be opened
    // replaces them.
    if (!tratado && !arquivo.isEmpty() && QFileInfo::exists(arquivo)) {
        const QFileInfo info(arquivo);
        // Whole days, rounded down: with a validity of 30, a file aged 30 days and 23 hours counts
        // as 30 and is kept, and at 31 days it is deleted. A validity of 0 or less turns expiry
        // off.
        const qint64 dias = info.lastModified().msecsTo(QDateTime::currentDateTime()) / qint64(MSecsPerDay);
        if (fCacheDiasValidade > 0 && dias > fCacheDiasValidade) {
            QFile::remove(arquivo);
            return;
        }
        QFile file(arquivo);
        if (file.open(QIODevice::ReadOnly)) {
            QString text = FromCp1252(file.readAll());
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(u'\r', u'\n');
            linhas = text.split(u'\n');
            // The line break at the end of the file leaves one empty entry after the split.
            if (!linhas.isEmpty() && linhas.last().isEmpty())
                linhas.removeLast();
        }
    }
    if (linhas.isEmpty())
        return;

    fListaUFs.Clear();
    fListaCidades.Clear();
    for (const QString &linha : std::as_const(linhas)) {
        try {
            // "35|SP|..." has its first bar at 2 and is a state; "3550308|São Paulo|..." has it at
            // 7 and is a municipality.
            if (linha.indexOf(u'|') == 2) {
                auto uf = std::make_unique<TFisIBGEUF>();
                uf->SetAsString(linha);
                // SalvarCidades writes a state only together with its municipalities, so finding
                // its line means they are in the file as well.
                uf->CidadesCarregadas = true;
                fListaUFs.Add(std::move(uf));
            } else {
                auto cidade = std::make_unique<TFisIBGECidade>();
                cidade->SetAsString(linha);
                cidade->MunicipioIdx = IndiceNome(cidade->Municipio);
                fListaCidades.Add(std::move(cidade));
            }
        } catch (const EFisIBGEException &) {
            // A malformed line is skipped.
        }
    }
}

void TFisIBGE::ObterUFs()
{
    if (!fCacheLido)
        CarregarCache();
    // The cache lists only states whose municipalities were loaded, so after reading one saved for
    // a single state the full table is still downloaded.
    if (fListaUFs.Count() >= kNumeroUFs)
        return;

    // States whose municipalities came from the cache stay marked.
    std::set<QString> carregadas;
    for (const TFisIBGEUF &uf : fListaUFs)
        if (uf.CidadesCarregadas)
            carregadas.insert(uf.UF);
    fListaUFs.AddFromJSonStr(Consultar(QStringLiteral("/api/v1/localidades/estados/")));
    for (TFisIBGEUF &uf : fListaUFs)
        uf.CidadesCarregadas = carregadas.count(uf.UF) > 0;
}

void TFisIBGE::ObterCidades(int ACodUF)
{
    ObterUFs();
    const int i = fListaUFs.Find(ACodUF);
    if (i < 0)
        throw EFisIBGEException(QStringLiteral("Código da UF: %1 inválido").arg(ACodUF));
    TFisIBGEUF *uf = fListaUFs.Items(i);
    if (uf->CidadesCarregadas)
        return;
    fListaCidades.AddFromJSonStr(Consultar(
        QStringLiteral("/api/v1/localidades/estados/%1/municipios").arg(ACodUF, 2, 10, QLatin1Char('0'))));
    // Marked only once the download has worked; if it raises, the next call tries again.
    uf->CidadesCarregadas = true;
    SalvarCache();
}

void TFisIBGE::ObterCidades()
{
    ObterUFs();
    bool todas = true;
    // A single unmarked state is enough to fetch the whole country.
    for (const TFisIBGEUF &uf : fListaUFs)
        todas = todas && uf.CidadesCarregadas;
    if (todas)
        return;
    fListaCidades.Clear();
    fListaCidades.AddFromJSonStr(Consultar(QStringLiteral("/api/v1/localidades/municipios")));
    for (TFisIBGEUF &uf : fListaUFs)
        uf.CidadesCarregadas = true;
    SalvarCache();
}

int TFisIBGE::UFToCodUF(const QString &AUF)
{
    if (fListaUFs.Count() == 0)
        ObterUFs();
    return fListaUFs.UFToCodUF(AUF.toUpper());
}

void TFisIBGE::SalvarCidades(QStringList &AStringList)
{
    AStringList.clear();
    // A municipality's code begins with that of its state, so sorting by code also groups by
    // state, and each state line is written once, ahead of its group.
    fListaCidades.OrdenarPorCodigo();
    int codUF = -1;
    for (const TFisIBGECidade &cidade : fListaCidades) {
        if (cidade.CodUF != codUF) {
            codUF = cidade.CodUF;
            const int i = fListaUFs.Find(codUF);
            if (i >= 0)
                AStringList.append(fListaUFs.Items(i)->AsString());
        }
        AStringList.append(cidade.AsString());
    }
}

void TFisIBGE::SalvarCache()
{
    const QString arquivo = CacheArquivo();
    if (arquivo.isEmpty() && !fOnGravarCache)
        return;
    // An empty table raises here, before the existing cache could be overwritten with nothing.
    if (fListaUFs.Count() == 0)
        throw EFisIBGEException(QStringLiteral("Tabelas de UF não está na memória"));
    if (fListaCidades.Count() == 0)
        throw EFisIBGEException(QStringLiteral("Tabelas de Cidades não está na memória"));

    QStringList linhas;
    SalvarCidades(linhas);
    bool tratado = false;
    if (fOnGravarCache)
        fOnGravarCache(linhas, tratado);
    if (tratado || arquivo.isEmpty())
        return;
    QByteArray bytes;
    for (const QString &linha : std::as_const(linhas)) {
        // Same encoding and line ends that CarregarCache undoes.
        bytes += ToCp1252(linha);
        bytes += "\r\n";
    }
    FisUtil::WriteToFile(arquivo, bytes, false);
}

int TFisIBGE::BuscarPorCodigo(int ACodMun)
{
    // Cleared before the argument is checked, so a refused search does not leave old results
    // behind.
    fCidades.Clear();
    LimparResposta();
    if (ACodMun == 0)
        throw EFisIBGEException(QStringLiteral("Código do Município deve ser informado"));

    // The first two digits are the state: 3550308 gives 35, and only that state's municipalities
    // are loaded. A prefix that is no state's code raises in ObterCidades.
    ObterCidades(StrToInt(QString::number(ACodMun).left(2)));
    const int i = fListaCidades.Find(ACodMun, true);
    if (i >= 0)
        fCidades.Copy(*fListaCidades.Items(i));

    if (fOnBuscaEfetuada)
        fOnBuscaEfetuada();
    return fCidades.Count();
}

int TFisIBGE::BuscarPorNome(const QString &ACidade, const QString &AUF, bool Exata)
{
    fCidades.Clear();
    LimparResposta();
    if (Trim(ACidade).isEmpty())
        throw EFisIBGEException(QStringLiteral("Nome do Município deve ser informado"));

    // -1 means no state was given, and the loop below then accepts municipalities of all states.
    int codUF = -1;
    const QString uf = Trim(AUF);
    if (!uf.isEmpty()) {
        codUF = UFToCodUF(uf);
        if (codUF == -1)
            throw EFisIBGEException(QStringLiteral("UF %1 não encontrada").arg(AUF));
        ObterCidades(codUF);
    } else {
        ObterCidades();
    }

    const QString texto = IndiceNome(ACidade);
    int pos = fListaCidades.Find(texto, Exata);
    // A text that sorts after every name can give a position past the end, which counts as not
    // found.
    if (pos >= fListaCidades.Count())
        pos = -1;
    while (pos >= 0) {
        const TFisIBGECidade &cidade = *fListaCidades.Items(pos);
        // The list can also hold states loaded by earlier searches, so the state is tested here
        // too. Names repeat between states, and an exact search goes on until the right one turns
        // up.
        if (codUF == -1 || cidade.CodUF == codUF)
            fCidades.Copy(cidade);
        if (Exata && fCidades.Count() > 0)
            break;
        if (++pos >= fListaCidades.Count())
            break;
        QString proximo = fListaCidades.Items(pos)->MunicipioIdx;
        // Cut to the length of the text so that names beginning with it compare equal: for
        // "santa", "santa rita" becomes "santa" and the loop goes on, while "santos" becomes
        // "santo", which sorts after it, and ends the loop.
        if (!Exata)
            proximo.truncate(texto.size());
        if (CompareText(proximo, texto) > 0)
            break;
    }

    // Called once the results are in place, and also when nothing was found.
    if (fOnBuscaEfetuada)
        fOnBuscaEfetuada();
    return fCidades.Count();
}
