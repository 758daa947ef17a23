// A file for the version tests to read, never run: each copy carries its own
// version resource (or none).
int main()
{
    return 0;
}
