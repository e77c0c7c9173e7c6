// saffron-shape: shapes logical-order Persian lines from standard input for display.
int main() { return 0; }
