/*
 * Runs one send on its own thread and hands back the answer or the error text. The constructor
 * builds the transport and starts Run; the owner then polls Done, reads Response or ErrorText, and
 * may call Abortar. The facade's FHttpSend keeps exchanges apart, while FResult guards only the
 * two result fields and is not held during the exchange, so polling does not block on the network.
 */
#include "dfe/dfe_send_thread.h"

#include "dfe/dfe_ssl.h"
#include "dfe/dfe_ssl_http.h"
#include "fiscal/xml/dfe_exception.h"

#include <exception>

TDFeSendThread::TDFeSendThread(TDFeSSL &ADFeSSL, const TDFeSSLHttpClassRef &AHttpClass,
                               const QByteArray &ConteudoXML, const QString &AURL,
                               const QString &ASoapAction, const QString &AMimeType)
    : FDFeSSL(ADFeSSL), FConteudoXML(ConteudoXML), FURL(AURL), FSoapAction(ASoapAction),
      FMimeType(AMimeType)
{
    if (ConteudoXML.isEmpty() || AURL.isEmpty() || !AHttpClass.Create)
        throw EFisDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    FHttp = AHttpClass.Create(FDFeSSL);
    FHttpDone = false;  // before the start, so that an early Abortar reaches the transport
    FThread = std::thread(&TDFeSendThread::Run, this);
}

TDFeSendThread::~TDFeSendThread()
{
    FHttpDone = true;
    // The transport may still be in use by the thread: wait before freeing it.
    if (FThread.joinable())
        FThread.join();
    FHttp.reset();
}

void TDFeSendThread::Run()
{
    {
        std::lock_guard<std::mutex> g(FResult);
        FResponse.clear();
        FErrorText.clear();
    }
    // An exception leaving a thread's function would end the program, so each one is turned into
    // text for the owner to read.
    try {
        QByteArray answer;
        {
            std::lock_guard<std::recursive_mutex> lock(FDFeSSL.FHttpSend);
            answer = FHttp->Enviar(FConteudoXML, FURL, FSoapAction, FMimeType);
        }
        std::lock_guard<std::mutex> g(FResult);
        FResponse = answer;
    } catch (const std::exception &e) {
        std::lock_guard<std::mutex> g(FResult);
        FErrorText = QString::fromUtf8(e.what());
    } catch (...) {
        std::lock_guard<std::mutex> g(FResult);
        FErrorText = QStringLiteral("Erro desconhecido");
    }
    FHttpDone = true;
    FTerminated = true;
}

bool TDFeSendThread::Done() const
{
    if (FTerminated)
        return true;
    std::lock_guard<std::mutex> g(FResult);
    return !FResponse.isEmpty() || !FErrorText.isEmpty();
}

void TDFeSendThread::Abortar()
{
    bool expected = false;
    // Only the first caller to flip the flag reaches the transport; once Run has finished, the
    // flag is already true and nothing is aborted.
    if (FHttpDone.compare_exchange_strong(expected, true))
        FHttp->Abortar();
}

QByteArray TDFeSendThread::Response() const
{
    std::lock_guard<std::mutex> g(FResult);
    return FResponse;
}

QString TDFeSendThread::ErrorText() const
{
    std::lock_guard<std::mutex> g(FResult);
    return FErrorText;
}
