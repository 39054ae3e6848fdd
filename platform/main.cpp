#include "app.h"
#include "program_start.h"

int main(int argc, char* argv[])
{
    const ProgramStart started;
    return AfxWinMain(argc, argv);
}
