// model tests
