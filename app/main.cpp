#include <cstdio>
int main() { std::puts("merge-bastion " MB_VERSION); return 0; }
