#include "main.h"

int main(int argc, char *argv[])
{
    return morvane::main(argc, argv);
}
