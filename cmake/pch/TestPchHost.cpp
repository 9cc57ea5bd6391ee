// The program that compiles the tests' shared headers once (see
// vd_test_pch_host); it is never run.
int main()
{
    return 0;
}
