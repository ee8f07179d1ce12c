/*
 * Runs a command's work and turns its exceptions into an exit status. ProgramEnd keeps its own
 * status, and Abort gives 1. Any other standard exception is printed to stderr and gives 1.
 */
#include "app/RelatoErros.h"

#include "platform/ui/Ports.h"

#include <QTextStream>
#include <exception>

int executarComRelato(const std::function<int()> &trabalho)
{
    try {
        return trabalho();
    } catch (const ui::ProgramEnd &fim) {
        return fim.status();
    } catch (const ui::Abort &) {
        return 1;
    } catch (const std::exception &e) {
        QTextStream(stderr) << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return 1;
    }
}
