// Test helper: ends as soon as it starts, so its identifier soon names no
// running process.
int main()
{
    return 0;
}
