// The start-up floor: a program that only exits, linked as the program is.
int main() { return 0; }
