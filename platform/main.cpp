#include "app.h"
#include "file_access.h"

int main(int argc, char* argv[])
{
    ReportFailedWritesAsErrors();
    return AfxWinMain(argc, argv);
}
