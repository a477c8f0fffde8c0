// ".xls" workbooks (BIFF) through FreeXL, in a process of its own
// (vnFiscorXls, beside the program, or the file VNFISCOR_LEITOR_XLS names):
// a workbook that makes the library fault, loop or swell ends that process,
// and the import is refused with a message; the program goes on.
#include "app/imports/spreadsheet/sheet_reader.h"

#include "app/imports/spreadsheet/xls_wire.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"
#include "platform/process/bounded_run.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

// In milliseconds, the unit given to ExecutaLimitado; the timeout message divides it by 1000 and
// so says 30 s.
constexpr int kTempoMs = 30000;
// Far above the cells and text a sheet may hold (TPlanilha::kMaxCelulas cells).
constexpr qint64 kMaxSaida = qint64(128) << 20;

[[noreturn]] void Falha(const QString &arquivo, const QString &motivo)
{
    throw EPlanilhaError(QStringLiteral("Não foi possível ler a planilha %1: %2").arg(arquivo, motivo).toStdString());
}

QString LeitorXls()
{
    const QString dado = qEnvironmentVariable("VNFISCOR_LEITOR_XLS");
    if (!dado.isEmpty())
        return dado;
    // The link /proc/self/exe leads to the running program, so the reader is found beside it
    // whatever the working directory is.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() +
           QStringLiteral("/vnFiscorXls");
}

// The frames of the reading process (xls_wire.h) into the sheet.
class TLeitura {
public:
    TLeitura(const QString &arquivo, const QByteArray &bytes) : arquivo_(arquivo), b_(bytes) {}

    // The cells, or the FreeXL code of a refusal (returns false).
    bool Ler(TPlanilha &p, int &codigoFreeXL)
    {
        for (;;) {
            const char tipo = Byte();
            // 'F' ends the sheet only as the very last byte. With bytes after it, it matches
            // neither kErro nor kCelula below and the output is refused as invalid.
            if (tipo == XlsWire::kFim && pos_ == b_.size())
                return true;
            if (tipo == XlsWire::kErro) {
                codigoFreeXL = qint32(Le<quint32>());
                return false;
            }
            if (tipo != XlsWire::kCelula)
                Invalida();
            const quint32 linha = Le<quint32>();
            const quint16 coluna = Le<quint16>();
            const auto tipoCelula = XlsWire::TTipo(Byte());
            const quint32 n = Le<quint32>();
            // The length comes from the other process, so it is held against the bytes left before
            // pos_ moves past them. The line counts from 0 here, and the bound keeps linha + 1
            // within kMaxCelulas.
            if (qint64(n) > b_.size() - pos_ || linha >= quint32(TPlanilha::kMaxCelulas))
                Invalida();
            const char *dados = b_.constData() + pos_;
            pos_ += n;
            QString texto;
            if (tipoCelula == XlsWire::kTexto) {
                texto = QString::fromUtf8(dados, n);
            } else if (tipoCelula == XlsWire::kReal && n == 8) {
                // The eight bytes are put in host order as an integer, then copied bit for bit
                // into the double; dados may be unaligned, so it can't be read through a double
                // pointer.
                const quint64 bits = qFromLittleEndian<quint64>(dados);
                double v;
                std::memcpy(&v, &bits, sizeof v);
                texto = FloatToStr(v, FormatSettings);
            } else if (tipoCelula == XlsWire::kInteiro && n == 4) {
                texto = QString::number(qint32(qFromLittleEndian<quint32>(dados)));
            } else {
                Invalida();
            }
            if (!p.SetCelula(int(linha) + 1, int(coluna) + 1, texto))
                Falha(arquivo_, QStringLiteral("mais de %1 células").arg(TPlanilha::kMaxCelulas));
        }
    }

private:
    [[noreturn]] void Invalida() const { Falha(arquivo_, QStringLiteral("resposta inválida do leitor de planilhas .xls")); }
    char Byte()
    {
        if (pos_ >= b_.size())
            Invalida();
        return b_.at(pos_++);
    }
    template <class T>
    T Le()
    {
        // Compares with what is left instead of adding to pos_, so output cut off inside a number
        // is refused and not read past its end.
        if (qint64(sizeof(T)) > b_.size() - pos_)
            Invalida();
        const T v = qFromLittleEndian<T>(b_.constData() + pos_);
        pos_ += qsizetype(sizeof(T));
        return v;
    }

    // References, not copies: the path and the output must outlive the reader, which LerXls makes
    // as a temporary for one call of Ler.
    const QString &arquivo_;
    const QByteArray &b_;
    qsizetype pos_ = 0;
};

} // namespace

TPlanilha LerXls(const QString &arquivo)
{
    // Checked before the process starts, so that a missing file is named as such and isn't
    // reported as a damaged workbook.
    if (!QFileInfo(arquivo).isFile() || ::access(QFile::encodeName(arquivo).constData(), R_OK) != 0)
        Falha(arquivo, QStringLiteral("o arquivo não existe ou não pode ser lido"));
    const QString leitor = LeitorXls();
    const Process::TSaidaLimitada r = Process::ExecutaLimitado(leitor, {}, arquivo, {kTempoMs, kMaxSaida});
    if (!r.iniciou)
        Falha(arquivo, QStringLiteral("o leitor de planilhas .xls (%1) não pôde ser iniciado: %2")
                           .arg(leitor, QString::fromLocal8Bit(std::strerror(r.erroInicio))));
    if (r.tempoEsgotado)
        Falha(arquivo, QStringLiteral("a leitura passou de %1 s; nada foi importado").arg(kTempoMs / 1000));
    if (r.saidaExcedida)
        Falha(arquivo, QStringLiteral("a planilha passa do tamanho que a importação lê; nada foi importado"));
    TPlanilha p;
    int codigo = 0;
    // Only these two exit codes promise complete frames. An 'E' frame with kSaidaLida contradicts
    // its exit code: Ler returns false, no FreeXL code is reported and control goes on to the
    // general message below.
    if (r.codigo == XlsWire::kSaidaLida || r.codigo == XlsWire::kSaidaRecusada) {
        if (TLeitura(arquivo, r.saida).Ler(p, codigo))
            return p;
        if (r.codigo == XlsWire::kSaidaRecusada)
            throw EPlanilhaError(
                QStringLiteral("Não foi possível ler a planilha %1 (FreeXL %2)").arg(arquivo).arg(codigo).toStdString());
    }
    // A fault of the library on this file (or the limits of its process).
    const QString como = r.codigo > 128 ? QStringLiteral("o sinal %1").arg(r.codigo - 128)
                                        : QStringLiteral("o código %1").arg(r.codigo);
    // Codes above 128 are shown as signals: 139 reads as signal 11, while 3 stays code 3.
    Falha(arquivo, QStringLiteral("o arquivo .xls está danificado ou não é uma planilha: o leitor de planilhas .xls "
                                  "terminou com %1 sem lê-lo; nada foi importado")
                       .arg(como));
}
