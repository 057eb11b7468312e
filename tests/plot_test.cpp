// plot tests
