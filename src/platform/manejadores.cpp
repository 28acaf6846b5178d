#include "manejadores.h"

#include "dialogos.h"

#include <exception>

namespace platform {

bool protegido(const std::function<void()>& trabajo) {
    try {
        trabajo();
        return true;
    } catch (const std::exception& e) {
        error(QString::fromUtf8(e.what()));
    } catch (...) {
        error(QStringLiteral("Se produjo un error inesperado."));
    }
    return false;
}

} // namespace platform
