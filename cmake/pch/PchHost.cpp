// The one file of the targets that compile the shared headers once (see
// cmake/pch/CMakeLists.txt and vd_test_pch_host); nothing runs or links it.
int main()
{
    return 0;
}
