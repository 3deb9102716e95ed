#include <cstdio>

int main() {
  std::puts("Quiltorama");
  return 0;
}
