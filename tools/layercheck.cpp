// Linked with one library whole and only the libraries it names: it links when nothing in the
// library calls upward or into a library it does not state.
int main() { return 0; }
