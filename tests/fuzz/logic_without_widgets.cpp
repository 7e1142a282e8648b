// Linked with every object of zelmar_logic and Qt Core and Gui only: that it
// links at all shows that the logic needs no widget. Run, it checks that the
// built-in English texts (a resource of the logic) came with it.
#include <QCoreApplication>

#include <cstdio>

#include "frame/english_text.h"
#include "frame/program_profile.h"

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
    QCoreApplication app(argc, argv);
    if (English_Table().empty()) {
        std::fprintf(stderr, "the built-in English texts are missing\n");
        return 1;
    }
    std::printf("%zu English texts\n", English_Table().size());
    return 0;
}
